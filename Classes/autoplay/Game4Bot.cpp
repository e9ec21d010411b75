// Game 4's bot: finds the risers, their holes and the items in flight among the drawn sprites.
#include "autoplay/Game4Bot.h"

#include <cmath>
#include <string>

#include "autoplay/HandSweep.h"
#include "autoplay/ScenePicture.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

// The item ends its flight a little above the hole's line, inside the risen part.
const float kAimAbove = 12;
// The same hole is not aimed at again this soon (the first throw may still be on its way).
const double kRetarget = 1.4;
// Thrown items fly in front of the bath; the one in the hand is drawn behind it.
const int kFlyingZ = 3;

// The prefixes are made once: each look compares every drawn sprite with them.
const std::string kItems[] = {"chick", "slipper.png", "brick.png", "bottle.png"};
const std::string kRisers[] = {"childOut/", "childNormal/", "childHit/", "zibOut/", "zibNormal/", "zibHit/"};
const std::string kCoin = "gold/gold_";
const std::string kSplash = "waveOut/";

template <size_t N>
bool showsAny(const SeenSprite& sprite, const std::string (&prefixes)[N]) {
    for (const std::string& prefix : prefixes)
        if (sprite.shows(prefix)) return true;
    return false;
}

bool isItem(const SeenSprite& sprite) {
    return showsAny(sprite, kItems);
}

bool isRiser(const SeenSprite& sprite) {
    return showsAny(sprite, kRisers);
}

}  // namespace

void Game4Bot::onNewScene() {
    holes.clear();
    lastAt.clear();
    lastThrow = -10;
}

void Game4Bot::perceive(const Sight& sight) {
    const std::vector<const SeenSprite*> splashes = sight.showing(kSplash);
    for (const SeenSprite& sprite : sight.sprites) {
        const bool coin = sprite.shows(kCoin) && sprite.z != kFlyingZ;
        if (!isRiser(sprite) && !coin) continue;
        // A rise begins with a big splash right on the hole.
        for (const SeenSprite* splash : splashes)
            if (splash->scale > 0.9f && std::fabs(splash->position.x - sprite.position.x) < 0.5f &&
                splash->position.y > sprite.position.y)
                holes[sprite.id] = splash->position;
        // Come to rest at the top of its rise: one point under the hole's line.
        auto last = lastAt.find(sprite.id);
        if (last != lastAt.end() && last->second.x == sprite.position.x &&
            last->second.y == sprite.position.y &&
            (!holes.count(sprite.id) || holes[sprite.id].x != sprite.position.x))
            holes[sprite.id] = zen::Vec2(sprite.position.x, sprite.position.y + 1);
        lastAt[sprite.id] = sprite.position;
    }
}

Gesture Game4Bot::decide() {
    const Sight* seen = lastSeen();
    if (!seen) return {};
    const SeenSprite* hand = seen->first("hand_");
    if (!hand) return {};
    const SeenSprite* held = nullptr;
    for (const SeenSprite& sprite : seen->sprites) {
        if (isItem(sprite) && sprite.z == kFlyingZ) return {};  // one item at a time
        if (sprite.parent == hand->id && isItem(sprite)) held = &sprite;
    }
    if (!held) return {};

    // The risen part of a riser: from its hole's line up to its top.
    auto risenBox = [&](const SeenSprite& riser, zen::Rect& box) {
        auto hole = holes.find(riser.id);
        if (hole == holes.end() || hole->second.x != riser.position.x) return false;
        const float risen = riser.size.height - (hole->second.y - riser.position.y);
        if (risen <= 4) return false;
        box = zen::Rect(hole->second.x - riser.size.width / 2, hole->second.y, riser.size.width, risen);
        return true;
    };
    zen::Vec2 hole;
    bool found = false;
    for (const SeenSprite* child : seen->showing("child")) {
        zen::Rect box;
        if (child->shows("childHit/") || !risenBox(*child, box)) continue;
        hole = holes[child->id];
        found = true;
    }
    for (const SeenSprite* coin : seen->showing("gold/gold_")) {
        if (found || coin->z == kFlyingZ) continue;
        zen::Rect box;
        if (!risenBox(*coin, box)) continue;
        hole = holes[coin->id];
        found = true;
    }
    if (!found) return {};
    if (hole == lastTarget && now() - lastThrow < kRetarget) return {};
    const zen::Vec2 t(hole.x, hole.y + kAimAbove);

    // ZIB, unless the combo glow over him says he cannot be hurt, must be clear of the whole flight.
    const SeenSprite* zib = nullptr;
    for (const SeenSprite& sprite : seen->sprites)
        if (sprite.shows("zibOut/") || sprite.shows("zibNormal/") || sprite.shows("zibHit/")) zib = &sprite;
    if (zib && !seen->first("zibef/")) {
        auto zibHole = holes.find(zib->id);
        const float line = zibHole != holes.end() && zibHole->second.x == zib->position.x
                               ? zibHole->second.y
                               : zib->position.y - zib->size.height / 2;
        const zen::Rect box(zib->position.x - zib->size.width / 2, line, zib->size.width, zib->size.height);
        // The item leaves the hand where the hand is now, a reaction time after it was seen.
        const Sight* earlier = seenBefore(0.06);
        const float width = zen::Director::shared().getWinSize().width;
        const float x = handsweep::predictX(hand, earlier ? earlier->first("hand_") : nullptr,
                                            static_cast<float>(now() - seen->time), width);
        const zen::Vec2 s(x, hand->position.y + hand->size.height);
        const zen::Vec2 c1(s.x, s.y + t.y);
        for (int i = 1; i <= 20; ++i) {
            const float u = static_cast<float>(i) / 20, v = 1 - u;
            const zen::Vec2 at = s * (v * v * v) + c1 * (3 * v * v * u) + t * (3 * v * u * u + u * u * u);
            const float scale = 1 + ((480 - t.y) / 480 - 1) * u;
            const float w = held->size.width * scale * 0.75f, h = held->size.height * scale * 0.75f;
            if (box.intersects(zen::Rect(at.x - w / 2, at.y - h / 2, w, h))) return {};
        }
    }
    lastTarget = hole;
    lastThrow = now();
    return aimedTap(t);
}
