// Game 5's bot: from the dancers' drawn positions and frames it foresees where Y and ZIB will stand,
// tries each depth of throw from the hand's coming position, and throws the one that meets Y first.
#include "autoplay/Game5Bot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ProgressBar.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "view/game/GameView5.h"

namespace {

const float kTick = 0.02f;
const float kFlyTime = 0.4f;
const float kFps = 12;
// How far apart the two looks are that tell which way a dancer moves.
const float kMotionLook = 0.06f;

/// A dancer's steps: its stops, its speed between them and its standing animations.
struct Moves {
    float stops[3];
    float speed;
    const char* step;
    struct Pose {
        const char* prefix;
        int frames;
        float after;  // a pose that is always followed by another standing pose
    } poses[4];
};

const Moves kYMoves = {
    {180, 240, 300},
    120,
    "yright/",
    {{"yjumpback/", 11, 0}, {"yjump/", 11, 0}, {"ywiggle/", 14, 0}, {"yhit/", 5, 11 / kFps}}};
const Moves kZibMoves = {
    {170, 240, 310},
    56,
    "zib5right/",
    {{"zib5back/", 11, 0}, {"zib5jump/", 11, 0}, {"zib5wiggle/", 14, 0}, {"zib5hit/", 4, 11 / kFps}}};

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The number of a frame named "name_NN" plus its extension.
int frameIndex(const char* frame) {
    const char* dot = std::strrchr(frame, '.');
    if (!dot || dot - frame < 2) return 1;
    return (dot[-2] - '0') * 10 + (dot[-1] - '0');
}

/// Where a dancer will be at `dt` seconds after it was seen: `sure` while its place is known, and the
/// distance it may have gone since (when unknown).
struct Foresight {
    float x;
    bool sure;
    float spread;
};

Foresight foresee(const Moves& moves, const Game5Bot::Dancer& now, const Game5Bot::Dancer& before, float dt) {
    if (startsWith(now.frame, moves.step)) {
        const float dir = now.x > before.x + 0.01f ? 1.0f : now.x < before.x - 0.01f ? -1.0f : 0.0f;
        if (dir == 0) return {now.x, false, moves.speed * dt};
        float stop = dir > 0 ? 1e9f : -1e9f;
        for (float s : moves.stops)
            if ((dir > 0 && s > now.x + 0.01f && s < stop) || (dir < 0 && s < now.x - 0.01f && s > stop))
                stop = s;
        if (std::abs(stop) > 1e8f) return {now.x, false, moves.speed * dt};
        // A move just begun, or one after a hit (its usual time over another way), goes at a pace the
        // two looks only hint at: the usual pace, give or take the difference.
        const float seen = std::abs(now.x - before.x) / kMotionLook;
        const float doubt =
            std::abs(seen - moves.speed) > moves.speed * 0.1f ? std::abs(seen - moves.speed) : 0;
        const float arrive = std::abs(stop - now.x) / moves.speed;
        if (dt < arrive) return {now.x + dir * moves.speed * dt, doubt == 0, doubt * dt};
        const float stay = 11 / kFps;
        if (dt <= arrive + stay) return {stop, true, 0};
        return {stop, false, moves.speed * (dt - arrive - stay)};
    }
    for (const Moves::Pose& pose : moves.poses) {
        if (!startsWith(now.frame, pose.prefix)) continue;
        const float left = static_cast<float>(pose.frames - frameIndex(now.frame)) / kFps + pose.after;
        if (dt <= left) return {now.x, true, 0};
        return {now.x, false, moves.speed * (dt - left)};
    }
    return {now.x, false, moves.speed * dt};
}

bool boxesMeet(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
    return std::abs(ax - bx) * 2 < aw + bw && std::abs(ay - by) * 2 < ah + bh;
}

/// The hand's x `dt` seconds after it was seen at x moving `dir`, bouncing between its ends.
float handAt(float x, float dir, float dt, float low, float high) {
    const float speed = (high - low) / 1.5f;
    const float span = high - low;
    float along = (dir >= 0 ? x - low : span + (high - x)) + speed * dt;
    along = std::fmod(along, 2 * span);
    return along <= span ? low + along : high - (along - span);
}

}  // namespace

Game5Bot::Game5Bot(float reaction)
    : PacedBot(reaction, FINGER), sight(reaction), older(reaction + kMotionLook) {}

bool Game5Bot::canPlay(zen::Scene* scene) const {
    GameView5* game = findLayer<GameView5>(scene);
    return game && !game->isPaused() && !game->isOver();
}

namespace {

Game5Bot::Dancer read(zen::Sprite* sprite) {
    Game5Bot::Dancer d;
    d.x = sprite->getPositionX();
    d.y = sprite->getPositionY();
    d.visible = sprite->isVisible();
    if (zen::SpriteFrame* frame = sprite->getDisplayFrame())
        std::snprintf(d.frame, sizeof d.frame, "%s", frame->getName().c_str());
    return d;
}

}  // namespace

void Game5Bot::look(zen::Scene* scene, float now, bool mayAct) {
    GameView5* game = findLayer<GameView5>(scene);
    if (!game) return;
    Seen seen;
    seen.y = read(game->getY());
    seen.zib = read(game->getZib());
    for (int tag = 0; tag < 3; ++tag) seen.girls[tag] = read(game->getGirl(tag));
    seen.handX = game->getHand()->getPositionX();
    seen.power = game->getPower() ? game->getPower()->getProgress() : 0;
    seen.flying = game->getItems()->count() > 0;
    sight.record(now, seen);
    older.record(now, seen);
    Seen then, before;
    if (!mayAct || !sight.recall(now, then) || !older.recall(now, before)) return;
    if (then.flying || then.power > 0) return;

    const float since = getReaction();
    const float handDir = then.handX >= before.handX ? 1.0f : -1.0f;
    const zen::Size handSize = game->getHand()->getContentSize();
    const float low = handSize.width / 2, high = game->getWinSize().width - handSize.width / 2;
    const zen::Size itemSize = game->getItemInHand()->getContentSize();
    const zen::Size ySize = game->getY()->getContentSize();
    const float yScale = game->getY()->getScale();
    const zen::Size zibSize = game->getZib()->getContentSize();
    const zen::Vec2 vp = game->getVanishingPoint();

    // The first depth whose item meets Y, else the first that knocks the middle girl (who stands in
    // front of Y) out of the way; none that may meet ZIB.
    int best = 0, clearing = 0;
    for (int power = 16; power <= GameView5::POWER_MAX && best == 0; ++power) {
        const float release = since + power * kTick;
        const float hx = handAt(then.handX, handDir, release, low, high);
        const zen::Vec2 s(hx, game->getHand()->getPositionY() + handSize.height);
        const float frac = static_cast<float>(power) / GameView5::POWER_MAX;
        const zen::Vec2 t(s.x + (vp.x - s.x) * frac, 49 + (vp.y - 49) * frac);
        const zen::Vec2 c1(s.x, s.y + t.y + t.y / 3);
        const float endScale = GameView5::computeScale(t.y);
        bool hitY = false, hitGolden = false, blocked = false;
        // Should Y not be where he was foreseen, the item flies on: ZIB must be clear of all of it.
        for (int i = 1; i <= static_cast<int>(kFlyTime / kTick) && !blocked && !hitGolden; ++i) {
            const float u = static_cast<float>(i) * kTick / kFlyTime, v = 1 - u;
            const zen::Vec2 at = s * (v * v * v) + c1 * (3 * v * v * u) + t * (3 * v * u * u + u * u * u);
            const float scale = 1 + (endScale - 1) * u;
            const float iw = itemSize.width * scale / 2, ih = itemSize.height * scale / 2;
            const float dt = release + static_cast<float>(i) * kTick;
            if (scale <= 0.85f) {
                const Foresight zib = foresee(kZibMoves, then.zib, before.zib, dt);
                // ZIB may be anywhere his steps reach since his place was last known.
                if (boxesMeet(at.x, at.y, iw, ih, zib.x, then.zib.y, zibSize.width / 2 + 2 * zib.spread + 8,
                              zibSize.height * 3 / 4 + 8)) {
                    blocked = true;
                    break;
                }
                const Foresight y = foresee(kYMoves, then.y, before.y, dt);
                if (!hitY && y.sure &&
                    boxesMeet(at.x, at.y, iw, ih, y.x, then.y.y, ySize.width * yScale / 2 - 6,
                              ySize.height * yScale * 3 / 4 - 6))
                    hitY = true;
            }
            for (int g = 0; g < 3 && !hitY && scale <= 0.96f; ++g) {
                const Dancer& girl = then.girls[g];
                if (!girl.visible) continue;
                const zen::Size gs = game->getGirl(g)->getContentSize();
                if (!boxesMeet(at.x, at.y, iw, ih, girl.x, girl.y, gs.width / 2 + 8, gs.height * 3 / 4 + 8))
                    continue;
                // A girl walking in cannot be hit yet, but soon can: she stands in the way all the same.
                // The middle one is a target only where the item surely meets her.
                if (g == GameView5::GOLDEN_TAG && startsWith(girl.frame, "golden/") &&
                    boxesMeet(at.x, at.y, iw, ih, girl.x, girl.y, gs.width / 2 - 6, gs.height * 3 / 4 - 6))
                    hitGolden = true;
                else
                    blocked = true;
                break;
            }
        }
        if (blocked) continue;
        if (hitY)
            best = power;
        else if (hitGolden && clearing == 0)
            clearing = power;
    }
    if (best == 0) best = clearing;
    if (best == 0) return;
    hold(zen::Vec2(240, 160), static_cast<float>(best) * kTick);
}
