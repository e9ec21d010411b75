// Game 6's bot. What a practised player reads off the screen: which old man raises his hands (the
// left one alone: the left wall; the right one alone: the right wall; both: the flame that sweeps the
// middle, along the S it always takes), where each hero stands and which way it walks. It drags the
// heroes the coming fire can reach out of its way and stops those walking into it, three fingers at a
// time; between fires it takes the heroes off the walls' strips and taps the coins.
#include "autoplay/Game6Bot.h"

#include <algorithm>
#include <cmath>

#include "autoplay/ScenePicture.h"
#include "engine/scene.h"
#include "view/game/GameView6.h"
#include "view/game/ZIB.h"

namespace {

// The walls burn nearer the sides than this; the sweep reaches this far from the middle.
const float kLeftWall = 80;
const float kRightWall = 400;
const float kMargin = 8;
// Heroes are put this far inside the floor and this far from a fire's reach.
const float kShelterRoom = 22;
const float kWallStripCost = 60;
// Between fires the heroes are kept this far from the walls' reach.
const float kClearOfWalls = 25;
const float kShelterLow = 25;
const float kShelterHigh = 160;
// A finger goes down on the body, best this far above the feet, within these bounds; a hero is drawn
// this wide and high; a finger's place is uncertain by about this much.
const float kGrip = 40;
const float kGripLow = 12;
const float kGripHigh = 72;
const float kGripSide = 16;
const float kHeroHalfWidth = 26.4f;
const float kHeroHeight = 84;
const float kGripPad = 6;
// How far a finger typically goes to a hero.
const float kTypicalReach = 150;
// A walking hero is watched this far ahead for walking into the fire.
const double kLookAhead = 2.0;
// A hero just let go is seen where it was for a reaction time; it is left alone until then.
const double kSettle = 0.15;
// Heroes of the crowd are drawn smaller than the first hero.
const float kCrowdScale = 0.9f;
// Heroes whose distances from the fire differ by less than this are as near for a player.
const float kTellApart = 10;
// Release speeds (points per second, kept clear of the bounds of 300 and 500 after whole frames) and
// the slides they give, by the way to go.
struct Release {
    float from;
    float speed;
    float slide;
};
const Release kReleases[] = {{0, 250, 10}, {40, 380, 20}, {120, 700, 80}};
// A release nearer than this to where the finger went down does not slide.
const float kFlickLeast = 10;
const float kNoDrag = 12;

// The flame burns a hero whose feet come this near its base (half a hero and a quarter flame across,
// the hero's feet and the flame's base up and down), with a margin for a finger's error.
const float kSweepReachX = 26.4f + 18 + 8;
const float kSweepBelow = 12 + 5;
const float kSweepAbove = 10.5f + 5;
const int kSweepSamples = 64;

bool onSweep(zen::Vec2 feet) {
    for (int i = 0; i <= kSweepSamples; ++i) {
        // The sweep's way, as one sees it every time (the way up is its mirror image).
        const zen::Vec2 flame = GameView6::sweepDownAt(static_cast<float>(i) / kSweepSamples);
        if (feet.y < flame.y - kSweepAbove || feet.y > flame.y + kSweepBelow) continue;
        if (std::fabs(feet.x - flame.x) < kSweepReachX || std::fabs(feet.x - (480 - flame.x)) < kSweepReachX)
            return true;
    }
    return false;
}

// Where either wall burns (with the margin).
bool inWallStrip(zen::Vec2 feet) {
    return Game6Bot::isInDanger(Game6Bot::LEFT_WALL, feet) ||
           Game6Bot::isInDanger(Game6Bot::RIGHT_WALL, feet);
}

bool isHero(const SeenSprite& sprite) {
    return (sprite.shows("zib_") || sprite.shows("go/zib_go") || sprite.shows("right/zib_left")) &&
           sprite.scale < kCrowdScale;
}

}  // namespace

void Game6Bot::onNewScene() {
    threat = NONE;
    heroes.clear();
    coin = tappedCoin = nullptr;
    handledAt.clear();
}

bool Game6Bot::isInDanger(Threat kind, zen::Vec2 feet) {
    switch (kind) {
        case LEFT_WALL:
            return feet.x < kLeftWall + kMargin;
        case RIGHT_WALL:
            return feet.x > kRightWall - kMargin;
        case CENTRE:
            return onSweep(feet);
        default:
            return false;
    }
}

void Game6Bot::perceive(const Sight& sight) {
    const bool leftUp = sight.first("o1f/") != nullptr;
    const bool rightUp = sight.first("o2f/") != nullptr;
    threat = leftUp && rightUp ? CENTRE : leftUp ? LEFT_WALL : rightUp ? RIGHT_WALL : NONE;

    const Sight* before = seenBefore(0.1);
    heroes.clear();
    for (const SeenSprite& sprite : sight.sprites) {
        if (!isHero(sprite)) continue;
        Hero hero{sprite.id, sprite.position, zen::Vec2(), sight.time};
        if (before && before != &sight && before->time < sight.time)
            if (const SeenSprite* earlier = before->find(sprite.id))
                hero.velocity = (sprite.position - earlier->position) *
                                static_cast<float>(1.0 / (sight.time - before->time));
        heroes.push_back(hero);
    }
    // The sweeping flame is the one away from the walls.
    flameSeen = false;
    for (const SeenSprite* flame : sight.showing("fire/fire")) {
        if (flame->position.x < kLeftWall || flame->position.x > kRightWall) continue;
        flameSeen = true;
        flameAt = flame->position;
    }
    const SeenSprite* seenCoin = sight.first("gold/gold_");
    coin = seenCoin ? seenCoin->id : nullptr;
    if (seenCoin) coinAt = seenCoin->position;
    // Coins come one at a time with floor between them; the next may be made where the last one was.
    if (!seenCoin) tappedCoin = nullptr;
}

zen::Vec2 Game6Bot::predict(const Hero& hero, double ahead) {
    zen::Vec2 p = hero.feet + hero.velocity * static_cast<float>(ahead);
    p.y = std::clamp(p.y, ZIB::FLOOR_LOW, ZIB::FLOOR_HIGH);
    p.x = std::clamp(p.x, ZIB::floorLeft(p.y), ZIB::floorRight(p.y, 480));
    return p;
}

zen::Vec2 Game6Bot::shelterFor(Threat kind, zen::Vec2 feet) {
    const float y = std::clamp(feet.y, kShelterLow, kShelterHigh);
    // The nearest place at the same height well out of this fire's way: room to walk a little before
    // the fire can reach it again.
    const float left = ZIB::floorLeft(y) + kShelterRoom, right = ZIB::floorRight(y, 480) - kShelterRoom;
    zen::Vec2 best(feet.x < 240 ? left : right, y);
    bool found = false;
    float bestCost = 0;
    for (float x = left; x <= right; x += 4) {
        const zen::Vec2 place(x, y);
        if (isInDanger(kind, place) || isInDanger(kind, place + zen::Vec2(-kShelterRoom, 0)) ||
            isInDanger(kind, place + zen::Vec2(kShelterRoom, 0)))
            continue;
        // Better not where a wall may burn next.
        const float cost = std::fabs(x - feet.x) + (inWallStrip(place) ? kWallStripCost : 0);
        if (!found || cost < bestCost) {
            found = true;
            bestCost = cost;
            best = place;
        }
    }
    return best;
}

bool Game6Bot::gripFor(const Hero& hero, double ahead, zen::Vec2& grip) const {
    // A finger takes the hero drawn in front, the lowest on the screen: it goes down on a part of this
    // hero that no hero in front of it covers.
    const zen::Vec2 feet = predict(hero, ahead);
    std::vector<zen::Vec2> inFront;
    for (const Hero& other : heroes) {
        if (other.id == hero.id) continue;
        const zen::Vec2 at = predict(other, ahead);
        if (at.y <= feet.y) inFront.push_back(at);
    }
    // The finger lands near where it aims: the grip keeps twice its spread clear of the body's edges
    // and of the heroes in front.
    const float spread = 2 * getPlayer().aimSpread(kTypicalReach);
    const float pad = std::max(kGripPad, spread), side = std::min(kGripSide, kHeroHalfWidth - spread);
    bool found = false;
    float bestScore = 0;
    for (float dy = kGripLow; dy <= kGripHigh; dy += 8) {
        for (float dx = -side; dx <= side; dx += side > 0 ? side / 2 : 1) {
            const zen::Vec2 p = feet + zen::Vec2(dx, dy);
            bool covered = false;
            for (const zen::Vec2& at : inFront)
                covered = covered || (std::fabs(p.x - at.x) < kHeroHalfWidth + pad && p.y > at.y - pad &&
                                      p.y < at.y + kHeroHeight + pad);
            if (covered) continue;
            // Nearer the middle of the body is surer.
            const float score = std::fabs(dx) + std::fabs(dy - kGrip);
            if (!found || score < bestScore) {
                found = true;
                bestScore = score;
                grip = p;
            }
        }
    }
    return found;
}

Gesture Game6Bot::dragHero(const Hero& hero, zen::Vec2 to, double ahead) {
    const zen::Vec2 from = predict(hero, ahead);
    const zen::Vec2 way = to - from;
    const float length = way.length();
    if (length < kNoDrag) return Gesture();
    // Let go at a known speed, so the hero slides on by a known amount: a flick for a long way, a
    // brisk drag for a middling one, a slow one for a short one.
    const Release* release = &kReleases[0];
    for (const Release& r : kReleases)
        if (length >= r.from) release = &r;
    float slide = release->slide;
    if (length - slide < kFlickLeast) slide = 0;
    const zen::Vec2 finger = way * ((length - slide) / length);
    zen::Vec2 grip;
    if (!gripFor(hero, ahead, grip)) return Gesture();
    return stroke({grip, grip + finger}, finger.length() / release->speed, hero.velocity.length());
}

float Game6Bot::fireDistance(zen::Vec2 feet) const {
    switch (threat) {
        case LEFT_WALL:
            return std::max(0.0f, feet.x - kLeftWall);
        case RIGHT_WALL:
            return std::max(0.0f, kRightWall - feet.x);
        case CENTRE:
            // Before the flame shows, every hero on its way is as near as the next.
            return flameSeen ? feet.distance(flameAt) : 0;
        default:
            return 0;
    }
}

Gesture Game6Bot::decide() {
    const double ahead = getLag() + 0.04;
    for (auto it = handledAt.begin(); it != handledAt.end();)
        it = now() - it->second > getLag() + kSettle ? handledAt.erase(it) : std::next(it);

    if (threat != NONE) {
        // Heroes in the fire's way are dragged out; heroes walking into it are stopped where they are.
        struct Pick {
            const Hero* hero;
            bool drag;
            Urgency urgency;
        };
        std::vector<Pick> picks;
        for (const Hero& hero : heroes) {
            if (handledAt.count(hero.id)) continue;
            const zen::Vec2 soon = predict(hero, ahead);
            const std::uint64_t seen = PlayerModel::whatIsSeen(hero.feet);
            if (isInDanger(threat, soon)) {
                picks.push_back({&hero, true, getPlayer().urgency(fireDistance(soon), kTellApart, seen)});
                continue;
            }
            // Those walking into it after those in it, the sooner the more urgent.
            const bool walking = hero.velocity.length() > 5;
            const bool soonIn = isInDanger(threat, predict(hero, ahead + kLookAhead / 2));
            if (walking && (soonIn || isInDanger(threat, predict(hero, ahead + kLookAhead))))
                picks.push_back({&hero, false, getPlayer().urgency(soonIn ? 0 : 1, 1, seen)});
        }
        std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
            return a.drag != b.drag ? a.drag : a.urgency < b.urgency;
        });
        std::vector<Gesture> parts;
        for (const Pick& pick : picks) {
            if (static_cast<int>(parts.size()) >= MAX_FINGERS) break;
            const zen::Vec2 at = predict(*pick.hero, ahead);
            zen::Vec2 grip;
            Gesture part;
            if (pick.drag)
                part = dragHero(*pick.hero, shelterFor(threat, at), ahead);
            else if (gripFor(*pick.hero, ahead, grip))
                part = aimedTap(grip, pick.hero->velocity.length());
            if (part.empty()) continue;
            parts.push_back(part);
            handledAt[pick.hero->id] = now() + part.frames() * 0.02;
        }
        if (!parts.empty()) return Gesture::together(parts);
    }
    if (threat == NONE) {
        // Between fires: heroes standing where a wall burns are taken a little way out, the nearest the
        // wall first.
        std::vector<std::pair<Urgency, const Hero*>> inStrips;
        for (const Hero& hero : heroes) {
            if (handledAt.count(hero.id)) continue;
            const zen::Vec2 at = predict(hero, ahead);
            if (!inWallStrip(at)) continue;
            const float fromWall = std::min(at.x - kLeftWall, kRightWall - at.x);
            inStrips.push_back(
                {getPlayer().urgency(fromWall, kTellApart, PlayerModel::whatIsSeen(hero.feet)), &hero});
        }
        std::sort(inStrips.begin(), inStrips.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Gesture> parts;
        for (const auto& [urgency, each] : inStrips) {
            if (static_cast<int>(parts.size()) >= MAX_FINGERS) break;
            const Hero& hero = *each;
            const zen::Vec2 at = predict(hero, ahead);
            const float x =
                at.x < 240 ? kLeftWall + kMargin + kClearOfWalls : kRightWall - kMargin - kClearOfWalls;
            Gesture part = dragHero(hero, zen::Vec2(x, std::clamp(at.y, kShelterLow, kShelterHigh)), ahead);
            if (part.empty()) continue;
            parts.push_back(part);
            handledAt[hero.id] = now() + part.frames() * 0.02;
        }
        if (!parts.empty()) return Gesture::together(parts);
    }
    if (coin && coin != tappedCoin && threat == NONE) {
        tappedCoin = coin;
        return aimedTap(coinAt);
    }
    return Gesture();
}
