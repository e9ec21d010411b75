// Game 5's bot: from the dancers' drawn places and frames it foresees where Y and ZIB will stand,
// tries each depth of throw from the hand's coming place, and throws the one that meets Y first.
#include "autoplay/Game5Bot.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "autoplay/HandSweep.h"
#include "autoplay/ScenePicture.h"
#include "engine/director.h"
#include "engine/scene.h"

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

// The number of a frame named "name_NN" plus its extension.
int frameIndex(const std::string& frame) {
    const size_t dot = frame.rfind('.');
    if (dot == std::string::npos || dot < 2) return 1;
    return (frame[dot - 2] - '0') * 10 + (frame[dot - 1] - '0');
}

/// Where a dancer will be at `dt` seconds after it was seen: `sure` while its place is known, and the
/// distance it may have gone since (when unknown).
struct Foresight {
    float x;
    bool sure;
    float spread;
};

/// A dancer's way from where it was seen: stepping from `from` at `speed` for `arrive` seconds, then
/// standing at `at` for `stay` seconds, then unknown.
struct Motion {
    float from = 0;
    float dir = 0;
    float speed = 0;
    float doubt = 0;
    float arrive = 0;
    float at = 0;
    float stay = 0;

    Foresight in(float dt) const {
        if (dt < arrive) return {from + dir * speed * dt, doubt == 0, doubt * dt};
        if (dt <= arrive + stay) return {at, true, 0};
        return {at, false, speed * (dt - arrive - stay)};
    }
};

Motion readMotion(const Moves& moves, const SeenSprite& now, const SeenSprite* earlier, float gap) {
    const float x = now.position.x;
    const float before = earlier ? earlier->position.x : x;
    Motion m;
    m.from = m.at = x;
    m.speed = moves.speed;
    if (now.shows(moves.step)) {
        const float dir = x > before + 0.01f ? 1.0f : x < before - 0.01f ? -1.0f : 0.0f;
        if (dir == 0) return m;
        // Just arrived at a stop, not just leaving it (the step's last frame still shows): it stands there
        // for a pose.
        for (float stop : moves.stops)
            if (std::abs(x - stop) < 0.5f && std::abs(before - stop) > std::abs(x - stop)) {
                m.at = stop;
                m.stay = 11 / kFps;
                return m;
            }
        float stop = dir > 0 ? 1e9f : -1e9f;
        for (float s : moves.stops)
            if ((dir > 0 && s > x + 0.01f && s < stop) || (dir < 0 && s < x - 0.01f && s > stop)) stop = s;
        if (std::abs(stop) > 1e8f) return m;
        // A move just begun, or one after a hit (its usual time over another way), goes at a pace the
        // two looks only hint at: the usual pace, give or take the difference.
        const float seen = gap > 0 ? std::abs(x - before) / gap : moves.speed;
        m.doubt = std::abs(seen - moves.speed) > moves.speed * 0.1f ? std::abs(seen - moves.speed) : 0;
        m.dir = dir;
        m.arrive = std::abs(stop - x) / moves.speed;
        m.at = stop;
        m.stay = 11 / kFps;
        return m;
    }
    for (const Moves::Pose& pose : moves.poses) {
        if (!now.shows(pose.prefix)) continue;
        m.stay = static_cast<float>(pose.frames - frameIndex(now.frame)) / kFps + pose.after;
        return m;
    }
    return m;
}

bool boxesMeet(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
    return std::abs(ax - bx) * 2 < aw + bw && std::abs(ay - by) * 2 < ah + bh;
}

bool isItem(const SeenSprite& sprite) {
    return sprite.shows("chick") || sprite.shows("slipper.png") || sprite.shows("brick.png") ||
           sprite.shows("bottle.png");
}

const SeenSprite* firstOf(const Sight& sight, std::initializer_list<const char*> prefixes) {
    for (const SeenSprite& sprite : sight.sprites)
        for (const char* prefix : prefixes)
            if (sprite.shows(prefix)) return &sprite;
    return nullptr;
}

const std::initializer_list<const char*> kYFrames = {"yjump", "yhit/", "yright/", "ywiggle/"};
const std::initializer_list<const char*> kZibFrames = {"zib5"};

// The girls by tag (pink, golden, black): the prefixes of their frames, and the golden one's dance.
const char* const kGirlFrames[3][3] = {{"pink/", "pinkright/", "pinkhit/"},
                                       {"golden/", "goldenright/", "goldenhit/"},
                                       {"black/", "blackright/", "blackhit/"}};
const int kGolden = 1;
const int kFlyingZ = 3;
const int kPowerMax = 30;
const float kNearY = 49;
// After the lift the power drains by 3 a tick: from full, 10 ticks.
const double kDrainSeconds = 0.22;

// What the bot sees of the round when it may throw.
struct ThrowView {
    const Sight* seen = nullptr;
    const Sight* earlier = nullptr;
    const SeenSprite* hand = nullptr;
    const SeenSprite* y = nullptr;
    const SeenSprite* zib = nullptr;
    const SeenSprite* held = nullptr;
    const SeenSprite* girls[3] = {};
    Motion yWay, zibWay;
    float width = 0;
    /// Seconds from the sight to now.
    float since = 0;
    /// Where the floor's side edges meet.
    zen::Vec2 vp;
};

// How a throw at one depth ends: clear of ZIB and the girls in the way, meeting Y, knocking the
// middle girl out of the way.
struct Outcome {
    bool clear = false;
    bool meetsY = false;
    bool knocks = false;
};

// The item at `at` (half sizes iw, ih) against the girls: none in the way, one in the way, or the
// middle one surely hit.
void meetGirls(const ThrowView& v, zen::Vec2 at, float iw, float ih, bool& blocked, bool& hitGolden) {
    for (int g = 0; g < 3; ++g) {
        const SeenSprite* girl = v.girls[g];
        if (!girl) continue;
        const float gx = girl->position.x, gy = girl->position.y;
        if (!boxesMeet(at.x, at.y, iw, ih, gx, gy, girl->size.width / 2 + 8, girl->size.height * 3 / 4 + 8))
            continue;
        // A girl walking in cannot be hit yet, but soon can: she stands in the way all the same.
        // The middle one is a target only where the item surely meets her.
        if (g == kGolden && girl->shows(kGirlFrames[kGolden][0]) &&
            boxesMeet(at.x, at.y, iw, ih, gx, gy, girl->size.width / 2 - 6, girl->size.height * 3 / 4 - 6))
            hitGolden = true;
        else
            blocked = true;
        return;
    }
}

// The flight of a throw held for `power` ticks, step by step.
Outcome judgeDepth(const ThrowView& v, int power) {
    const float release = v.since + static_cast<float>(power) * kTick;
    const float hx = handsweep::predictX(v.hand, v.earlier->first("hand_"), release, v.width);
    const zen::Vec2 s(hx, v.hand->position.y + v.hand->size.height);
    const float frac = static_cast<float>(power) / kPowerMax;
    const zen::Vec2 t(s.x + (v.vp.x - s.x) * frac, kNearY + (v.vp.y - kNearY) * frac);
    const zen::Vec2 c1(s.x, s.y + t.y + t.y / 3);
    const float endScale = (640 - t.y) / 640;
    bool hitY = false, hitGolden = false, blocked = false;
    // Should Y not be where he was foreseen, the item flies on: ZIB must be clear of all of it.
    for (int i = 1; i <= static_cast<int>(kFlyTime / kTick) && !blocked && !hitGolden; ++i) {
        const float u = static_cast<float>(i) * kTick / kFlyTime, w = 1 - u;
        const zen::Vec2 at = s * (w * w * w) + c1 * (3 * w * w * u) + t * (3 * w * u * u + u * u * u);
        const float scale = 1 + (endScale - 1) * u;
        const float iw = v.held->size.width * scale / 2, ih = v.held->size.height * scale / 2;
        const float dt = release + static_cast<float>(i) * kTick;
        if (scale <= 0.85f) {
            const Foresight z = v.zibWay.in(dt);
            // ZIB may be anywhere his steps reach since his place was last known.
            if (boxesMeet(at.x, at.y, iw, ih, z.x, v.zib->position.y,
                          v.zib->size.width / 2 + 2 * z.spread + 8, v.zib->size.height * 3 / 4 + 8)) {
                blocked = true;
                break;
            }
            const Foresight f = v.yWay.in(dt);
            if (!hitY && f.sure &&
                boxesMeet(at.x, at.y, iw, ih, f.x, v.y->position.y, v.y->size.width / 2 - 6,
                          v.y->size.height * 3 / 4 - 6))
                hitY = true;
        }
        if (!hitY && scale <= 0.96f) meetGirls(v, at, iw, ih, blocked, hitGolden);
    }
    return {!blocked, hitY, hitGolden};
}

// Of the depths that meet Y, the one with most of its neighbours meeting him too (the hold may come
// out a tick long or short), else the first that knocks the middle girl away; each with the depths
// about it clear. 0: none.
int chooseDepth(const Outcome outcomes[], int lowest, int slack) {
    const auto safe = [&](int power) {
        for (int p = std::max(1, power - slack); p <= std::min(kPowerMax, power + slack); ++p)
            if (!outcomes[p].clear) return false;
        return true;
    };
    int best = 0, clearing = 0, bestRun = 0;
    for (int power = lowest; power <= kPowerMax; ++power) {
        if (!safe(power)) continue;
        if (outcomes[power].meetsY) {
            const int run = 2 + (power > 1 && outcomes[power - 1].meetsY) +
                            (power < kPowerMax && outcomes[power + 1].meetsY);
            if (run > bestRun) {
                best = power;
                bestRun = run;
            }
        } else if (outcomes[power].knocks && clearing == 0) {
            clearing = power;
        }
    }
    return best != 0 ? best : clearing;
}

// The round as seen for a throw; false when there is nothing to throw at or with now.
bool look(const Sight* seen, const Sight* earlier, double now, ThrowView& v) {
    v.seen = seen;
    v.earlier = earlier;
    v.hand = seen->first("hand_");
    v.y = firstOf(*seen, kYFrames);
    v.zib = firstOf(*seen, kZibFrames);
    if (!v.hand || !v.y || !v.zib) return false;
    for (const SeenSprite& sprite : seen->sprites) {
        if (isItem(sprite) && sprite.z == kFlyingZ) return false;  // one item at a time
        if (sprite.parent == v.hand->id && isItem(sprite)) v.held = &sprite;
    }
    if (!v.held) return false;
    for (int g = 0; g < 3; ++g)
        v.girls[g] = firstOf(*seen, {kGirlFrames[g][0], kGirlFrames[g][1], kGirlFrames[g][2]});
    const float gap = static_cast<float>(seen->time - earlier->time);
    v.yWay = readMotion(kYMoves, *v.y, firstOf(*earlier, kYFrames), gap);
    v.zibWay = readMotion(kZibMoves, *v.zib, firstOf(*earlier, kZibFrames), gap);
    v.width = zen::Director::shared().getWinSize().width;
    v.since = static_cast<float>(now - seen->time);
    // Where the floor's side edges meet: (240, 214.44) on the 480-wide stage.
    v.vp = zen::Vec2(v.width / 2, kNearY + 133 / (1 - ((v.width - 200) - 200) / ((v.width - 36) - 36)));
    return true;
}

}  // namespace

Gesture Game5Bot::decide() {
    const Sight* seen = lastSeen();
    const Sight* earlier = seenBefore(kMotionLook);
    if (!seen || !earlier || earlier == seen) return {};
    if (getGestureEnd() >= 0 && now() - getGestureEnd() < kDrainSeconds) return {};
    ThrowView view;
    if (!look(seen, earlier, now(), view)) return {};
    // The first depth whose item meets Y, else the first that knocks the middle girl (who stands in
    // front of Y) out of the way; none that may meet ZIB.
    // Every depth is tried: the hand holds a little longer or shorter than meant, so a throw is taken
    // only when the depths about it are clear of ZIB too.
    const int lowest = 16, slack = static_cast<int>(std::lround(getPlayer().holdSpread(0.5f, true) / kTick));
    Outcome outcomes[kPowerMax + 1] = {};
    for (int power = std::max(1, lowest - slack); power <= kPowerMax; ++power)
        outcomes[power] = judgeDepth(view, power);
    const int best = chooseDepth(outcomes, lowest, slack);
    if (best == 0) return {};
    return aimedHold(zen::Vec2(view.width / 2, 160), static_cast<float>(best) * kTick, 0, true);
}
