// Game 1's bot. What a practised player reads off the screen: ZIB's place (his lane from where he
// stands, his step from how big he is drawn), the hand sweeping at an even speed between the screen's
// edges and whether it holds a chick, the chicks in flight (their lane is the third the hand threw from,
// their progress how far they have shrunk) and the coins. From that it plans a second ahead, a lane
// change at most every gesture, and keeps ZIB where no chick can meet him.
#include "autoplay/Game1Bot.h"

#include <algorithm>
#include <cmath>

#include "autoplay/ScenePicture.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

const int kSteps = 4;
// Where ZIB's feet stand in each lane, by step (the field's lanes narrow with depth).
const float kLaneX[kSteps][Game1Bot::LANE_COUNT] = {
    {156, 224, 289}, {136, 225, 308}, {109, 226, 339}, {66, 231, 383}};
// A chick meets ZIB while it is drawn between these scales; it shrinks from 1 to 0.5 in flight.
const float kPassScale[kSteps] = {0.7f, 0.74f, 0.76f, 0.8f};
const float kMeetDepth = 0.15f;
// Allowances for what the eye cannot time exactly.
const float kWindowPad = 0.03f;
const float kHandBorderPad = 10;
// A person's guess of where a moving thing has got to strays by about this share of the way it went.
const float kExtrapolationError = 0.25f;
// The hand holds its next chick this long after a throw at the earliest.
const float kReload = 0.2f;
// Planning, a slot at a time.
const float kSample = 0.02f;
// The plan looks at every other frame: a chick's window is several frames long.
const float kPlanSample = 0.04f;
const float kMoveCost = 0.05f;
// A plan stands this long while nothing seen changes (a throw shows within a frame or two).
const double kReplanSeconds = 0.3;
const float kCoinReward = 0.6f;
const zen::Vec2 kSwipeStart(240, 160);
const float kSwipeLength = 40;

bool isZib(const SeenSprite& sprite) {
    // Told by the first letter before the whole names.
    const char first = sprite.frame.empty() ? 0 : sprite.frame[0];
    if (first != 'z' && first != 'g' && first != 'r' && first != 'h') return false;
    return sprite.shows("zib_") || sprite.shows("go/zib_go") || sprite.shows("right/zib_left") ||
           sprite.shows("hit/zib_hit");
}

bool isChick(const SeenSprite& sprite) {
    if (sprite.frame.empty() || sprite.frame[0] != 'c') return false;
    return sprite.shows("chick.png") || sprite.shows("chick/chick_fly") || sprite.shows("chickready/");
}

}  // namespace

void Game1Bot::onNewScene() {
    lane = 1;
    step = 0;
    seenZib = seenHand = handLoaded = false;
    lastThrowSeen = lastLift = -1;
    flightSeconds = 0.6f;
    chicks.clear();
    coins.clear();
    planned = false;
}

int Game1Bot::laneAt(float x, int atStep) {
    int best = 0;
    for (int l = 1; l < LANE_COUNT; ++l)
        if (std::fabs(x - kLaneX[atStep][l]) < std::fabs(x - kLaneX[atStep][best])) best = l;
    return best;
}

int Game1Bot::stepOf(float scale) {
    return std::clamp(static_cast<int>(std::lround((scale - 0.7f) / 0.1f)), 0, kSteps - 1);
}

int Game1Bot::laneUnder(float x) const {
    const float third = zen::Director::shared().getWinSize().width / 3;
    return x < third ? 0 : x < 2 * third ? 1 : 2;
}

void Game1Bot::perceive(const Sight& sight) {
    const SeenSprite* hand = sight.first("hand_");
    const SeenSprite* zib = nullptr;
    bool loaded = false;
    std::vector<Chick>& flying = stillFlying;
    flying.clear();
    coins.clear();
    // One pass over what is drawn: ZIB, the chicks (in the hand and flying) and the coins.
    for (const SeenSprite& sprite : sight.sprites) {
        if (!zib && isZib(sprite)) zib = &sprite;
        if (sprite.shows("gold/gold_")) {
            const int coinStep = stepOf(sprite.scale);
            coins.push_back({laneAt(sprite.position.x, coinStep), coinStep});
            continue;
        }
        if (!isChick(sprite)) continue;
        if (hand && sprite.parent == hand->id) {
            loaded = true;
            continue;
        }
        auto known =
            std::find_if(chicks.begin(), chicks.end(), [&](const Chick& c) { return c.id == sprite.id; });
        Chick chick{sprite.id, laneUnder(sprite.position.x), sprite.scale, sight.time, sight.time};
        // A chick only shrinks; a bigger one at a known address is a new chick.
        if (known != chicks.end() && sprite.scale <= known->scale + 0.001f) {
            chick.lane = known->lane;
            if (sight.time > known->seenAt && known->scale > sprite.scale) {
                const float rate =
                    (known->scale - sprite.scale) / static_cast<float>(sight.time - known->seenAt);
                flightSeconds = 0.5f / rate;
            }
        }
        chick.thrownAt = sight.time - (1.0f - sprite.scale) / 0.5f * flightSeconds;
        flying.push_back(chick);
    }
    chicks.swap(flying);
    if (hand) {
        if (seenHand && sight.time > handSeenAt)
            handSpeed = (hand->position.x - handX) / (sight.time - handSeenAt);
        handX = hand->position.x;
        handHalfWidth = hand->size.width / 2;
        handSeenAt = sight.time;
        if (seenHand && handLoaded && !loaded) lastThrowSeen = sight.time;
        handLoaded = loaded;
        seenHand = true;
    }
    if (zib) {
        if (!seenZib || std::fabs(zib->position.x - zibX) > 0.5f) zibStillSince = sight.time;
        zibX = zib->position.x;
        step = stepOf(zib->scale);
        seenZib = true;
        // Once he has stood still a while he is where he looks; until then the bot trusts its swipes.
        if (sight.time - zibStillSince >= 0.1 && zibStillSince > lastLift + 0.05) lane = laneAt(zibX, step);
    }
}

float Game1Bot::handXAt(double when) const {
    const float width = zen::Director::shared().getWinSize().width;
    const float low = handHalfWidth, high = width - handHalfWidth;
    if (high <= low) return handX;
    // The sweep turns at either edge.
    const float span = high - low;
    float x = handX - low + handSpeed * static_cast<float>(when - handSeenAt);
    x = std::fmod(x, 2 * span);
    if (x < 0) x += 2 * span;
    return low + (x <= span ? x : 2 * span - x);
}

bool Game1Bot::handMayThrowAt(double when) const {
    return handLoaded || when >= lastThrowSeen + kReload;
}

void Game1Bot::hitWindow(float& from, float& to) const {
    // He may step nearer while a chick flies: the window of either step.
    const int nearer = std::min(step + 1, kSteps - 1);
    from = 2 * (1 - kPassScale[nearer] - kMeetDepth) - kWindowPad;
    to = 2 * (1 - kPassScale[step]) + kWindowPad;
}

bool Game1Bot::isThreatened(int atLane, double when) const {
    float from = 0, to = 0;
    hitWindow(from, to);
    const double early = from * flightSeconds - kWindowPad, late = to * flightSeconds + kWindowPad;
    for (const Chick& chick : chicks)
        if (chick.lane == atLane && when >= chick.thrownAt + early && when <= chick.thrownAt + late)
            return true;
    if (!seenHand) return false;
    // Throws not seen yet: from the hand's lane at any moment after the last sight.
    for (double thrown = std::max(handSeenAt + kSample, when - late); thrown <= when - early;
         thrown += kSample) {
        if (!handMayThrowAt(thrown)) continue;
        const float x = handXAt(thrown);
        const float doubt = kHandBorderPad + kExtrapolationError * std::fabs(handSpeed) *
                                                 static_cast<float>(thrown - handSeenAt);
        if (atLane >= laneUnder(x - doubt) && atLane <= laneUnder(x + doubt)) return true;
    }
    return false;
}

void Game1Bot::planDangers(const double slotFrom[], float danger[][LANE_COUNT]) const {
    float from = 0, to = 0;
    hitWindow(from, to);
    const double early = from * flightSeconds - kWindowPad, late = to * flightSeconds + kWindowPad;
    // Throws not seen yet, once for the whole plan: at each moment after the last sight, the lanes the
    // hand may throw into; counted up, so that any stretch of moments is two look-ups.
    const double firstThrow = handSeenAt + kSample;
    const int moments =
        std::max(0, static_cast<int>((slotFrom[SLOT_COUNT] - early - firstThrow) / kPlanSample) + 2);
    std::vector<int> reach[LANE_COUNT];
    for (auto& counts : reach) counts.assign(moments + 1, 0);
    for (int i = 0; i < moments; ++i) {
        const double thrown = firstThrow + i * kPlanSample;
        int lo = LANE_COUNT, hi = -1;
        if (handMayThrowAt(thrown)) {
            const float x = handXAt(thrown);
            const float doubt = kHandBorderPad + kExtrapolationError * std::fabs(handSpeed) *
                                                     static_cast<float>(thrown - handSeenAt);
            lo = laneUnder(x - doubt);
            hi = laneUnder(x + doubt);
        }
        for (int l = 0; l < LANE_COUNT; ++l) reach[l][i + 1] = reach[l][i] + (l >= lo && l <= hi ? 1 : 0);
    }
    const auto index = [&](double t) {
        return std::clamp(static_cast<int>(std::ceil((t - firstThrow) / kPlanSample - 1e-6)), 0, moments);
    };
    for (int k = 0; k < SLOT_COUNT; ++k)
        for (double t = slotFrom[k]; t < slotFrom[k + 1]; t += kPlanSample) {
            // The lanes in danger at t, one bit each.
            unsigned threatened = 0;
            for (const Chick& chick : chicks)
                if (t >= chick.thrownAt + early && t <= chick.thrownAt + late) threatened |= 1u << chick.lane;
            if (seenHand) {
                // Moments in [t - late, t - early], the first no sooner than the first unseen throw.
                const int a = index(std::max(firstThrow, t - late)), b = index(t - early + kPlanSample);
                for (int l = 0; l < LANE_COUNT && b > a; ++l)
                    if (reach[l][b] - reach[l][a] > 0) threatened |= 1u << l;
            }
            for (int l = 0; l < LANE_COUNT; ++l)
                if (threatened & (1u << l)) danger[k][l] += 1;
        }
}

Gesture Game1Bot::decide() {
    if (!seenZib || !seenHand) return Gesture();
    const double start = now();
    // What the plan rests on: a plan still holds until this changes or its first slot is over.
    const Signature seen = signature();
    if (planned && seen == plannedOn && start < plannedUntil) return Gesture();
    // Slot 0 runs until a swipe begun now lifts; every later slot is one gesture long.
    double slotFrom[SLOT_COUNT + 1];
    slotFrom[0] = start;
    for (int k = 1; k <= SLOT_COUNT; ++k) slotFrom[k] = start + SWIPE_SECONDS + (k - 1) * GESTURE_GAP;
    float danger[SLOT_COUNT][LANE_COUNT] = {};
    planDangers(slotFrom, danger);
    bool coinIn[LANE_COUNT] = {};
    for (const Coin& coin : coins)
        if (coin.step == step) coinIn[coin.lane] = true;

    // Cheapest plan from each slot on, lane by lane; ZIB moves at most one lane a slot.
    float cost[SLOT_COUNT + 1][LANE_COUNT] = {};
    int next[SLOT_COUNT][LANE_COUNT] = {};
    for (int k = SLOT_COUNT - 1; k >= 0; --k) {
        for (int l = 0; l < LANE_COUNT; ++l) {
            float best = 1e9f;
            for (int to = std::max(0, l - 1); to <= std::min(LANE_COUNT - 1, l + 1); ++to) {
                const float c = cost[k + 1][to] + (to != l ? kMoveCost : 0);
                if (c < best) {
                    best = c;
                    next[k][l] = to;
                }
            }
            const float reward = coinIn[l] && k > 0 ? kCoinReward / k : 0;
            cost[k][l] = danger[k][l] - reward + best;
        }
    }
    const int target = next[0][lane];
    planned = true;
    plannedOn = seen;
    plannedUntil = start + kReplanSeconds;
    if (target == lane) return Gesture();
    const int direction = target > lane ? 1 : -1;
    lane = target;
    lastLift = start + SWIPE_SECONDS;
    planned = false;
    return stroke({kSwipeStart, zen::Vec2(kSwipeStart.x + direction * kSwipeLength, kSwipeStart.y)},
                  SWIPE_SECONDS);
}

Game1Bot::Signature Game1Bot::signature() const {
    Signature sign;
    sign.lane = lane;
    sign.step = step;
    sign.handLoaded = handLoaded;
    sign.lastThrowSeen = lastThrowSeen;
    for (const Chick& chick : chicks) sign.chicks.push_back(chick.id);
    // Only coins at ZIB's step count in a plan.
    for (const Coin& coin : coins)
        if (coin.step == step) sign.coins.push_back(coin.lane);
    return sign;
}
