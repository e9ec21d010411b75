// Game 3's bot: the chick's landing is read from its path as drawn; ZIB is kept out of it, or put in
// front of the girl it flies at while the aura shows.
#include "autoplay/Game3Bot.h"

#include <cmath>

#include "autoplay/ScenePicture.h"

namespace {

// ZIB's spots and the landing points of the chicks, as the game draws them.
const float kLaneX[Game3Bot::LANE_COUNT] = {137, 240, 347};
const zen::Vec2 kLandings[Game3Bot::LANDING_COUNT] = {
    {137, 160}, {240, 135}, {347, 160}, {186, 143}, {291, 145}};
const zen::Vec2 kZibSpots[Game3Bot::LANE_COUNT] = {{137, 150}, {240, 125}, {347, 150}};
const zen::Vec2 kGirls[Game3Bot::LANE_COUNT] = {{135, 187}, {239, 175}, {345, 187}};
// What the eye takes in of ZIB, a girl and a chick coming down (its middle half).
const zen::Size kZib(110, 56), kGirl(96, 120);
const float kChickHalf = 7;
// Seconds of a lob and of invincibility, and the care taken at the end of the latter.
// A last-moment move starts this long before the chick is seen down (it lifts two frames before),
// and ZIB has then gone this share of the way.
const double kDiveLead = 0.10;
const float kDiveShare = 0.35f;
const double kSettle = 0.35, kInvincible = 5.0, kInvincibleMargin = 0.25;
// The girls a chick is tested against, by ZIB's lane.
const int kTested[Game3Bot::LANE_COUNT][2] = {{1, 2}, {0, 2}, {0, 1}};
const char* const kGirlPrefixes[Game3Bot::LANE_COUNT][2] = {
    {"pink/", "pinkhit/"}, {"golden/", "goldenhit/"}, {"black/", "blackhit/"}};
const zen::Vec2 kFinger(240, 220);
const float kSwipeLength = 40;

bool overlaps(zen::Vec2 point, float half, zen::Vec2 centre, zen::Size size) {
    return std::fabs(point.x - centre.x) <= half + size.width / 2 &&
           std::fabs(point.y - centre.y) <= half + size.height / 2;
}

// Where a lob from `s` to `p` is at fraction t of its flight.
zen::Vec2 lobAt(zen::Vec2 s, zen::Vec2 p, float t) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t + t * t * t;
    return zen::Vec2(a * s.x + b * s.x + c * p.x, a * s.y + b * (s.y + 200) + c * p.y);
}

}  // namespace

void Game3Bot::onNewScene() {
    lane = 1;
    lastSwipe = auraSince = -1;
    seenHand = false;
    chick = Chick();
    coinX = -1;
    for (int girl = 0; girl < LANE_COUNT; ++girl) {
        standing[girl] = true;
        hitsTaken[girl] = 0;
        girlWasHit[girl] = false;
    }
}

bool Game3Bot::meetsZib(int landing, int zibLane) {
    return overlaps(kLandings[landing], kChickHalf, kZibSpots[zibLane], kZib);
}

int Game3Bot::girlMet(int landing, int zibLane, const bool girlsStanding[LANE_COUNT]) {
    for (int girl : kTested[zibLane])
        if (girlsStanding[girl] && overlaps(kLandings[landing], kChickHalf, kGirls[girl], kGirl)) return girl;
    return -1;
}

void Game3Bot::landingsFrom(float x, bool possible[LANDING_COUNT]) {
    for (int i = 0; i < LANDING_COUNT; ++i) possible[i] = false;
    const int third = x < 160 ? 0 : x < 320 ? 1 : 2;
    possible[third] = true;
    if (third == 0 || (third == 1 && x < 240)) possible[LAND_LEFT_SIDE] = true;
    if (third == 2 || (third == 1 && x >= 240)) possible[LAND_RIGHT_SIDE] = true;
}

void Game3Bot::narrow(Chick& seenChick, zen::Vec2 seen, float scale) {
    int left = 0;
    for (int i = 0; i < LANDING_COUNT; ++i) left += seenChick.possible[i] ? 1 : 0;
    if (left <= 1) return;
    // The chick shrinks evenly to its landing's depth: its size tells how far along it is for each
    // landing; the one whose path passes where it was seen is it.
    float bestError = 1e9f;
    int best = -1;
    float errors[LANDING_COUNT] = {};
    for (int i = 0; i < LANDING_COUNT; ++i) {
        if (!seenChick.possible[i]) continue;
        const float end = (480 - kLandings[i].y) / 480;
        const float t = std::fmax(0.0f, std::fmin(1.0f, (1 - scale) / (1 - end)));
        const zen::Vec2 at = lobAt(seenChick.start, kLandings[i], t);
        errors[i] = std::hypot(at.x - seen.x, at.y - seen.y);
        if (errors[i] < bestError) {
            bestError = errors[i];
            best = i;
        }
    }
    // Only once the paths have parted clearly.
    for (int i = 0; i < LANDING_COUNT; ++i)
        if (seenChick.possible[i] && i != best && errors[i] > bestError + 1.5f) seenChick.possible[i] = false;
}

void Game3Bot::perceive(const Sight& sight) {
    const SeenSprite* hand = sight.first("hand_");
    if (hand) {
        handX = hand->position.x;
        seenHand = true;
    }
    bool auraShown = false, chickSeen = false;
    coinX = -1;
    for (int girl = 0; girl < LANE_COUNT; ++girl) {
        bool shown = false, hit = false;
        for (const char* prefix : kGirlPrefixes[girl]) {
            if (const SeenSprite* sprite = sight.first(prefix)) {
                shown = true;
                if (prefix == kGirlPrefixes[girl][1]) hit = true;
                (void)sprite;
            }
        }
        if (hit && !girlWasHit[girl]) ++hitsTaken[girl];
        girlWasHit[girl] = hit;
        standing[girl] = shown;
    }
    for (const SeenSprite& sprite : sight.sprites) {
        if (sprite.shows("zibef/")) auraShown = true;
        // Once a move has surely ended, ZIB's place says which lane he is in.
        if ((sprite.shows("zib_lie") || sprite.shows("zib_hit")) && sight.time > lastSwipe + kSettle) {
            int nearest = 0;
            for (int i = 1; i < LANE_COUNT; ++i)
                if (std::fabs(kLaneX[i] - sprite.position.x) < std::fabs(kLaneX[nearest] - sprite.position.x))
                    nearest = i;
            lane = nearest;
        }
        if (sprite.shows("gold/")) coinX = sprite.position.x;
        if (hand && sprite.parent == hand->id) continue;
        if (chick.tracked && sprite.id == chick.id && sprite.shows("magic/")) {
            flightSeconds = sight.time - chick.firstSeen;
            chick.tracked = false;
        }
        if (!sprite.shows("chick")) continue;
        chickSeen = true;
        if (!chick.tracked || chick.id != sprite.id) {
            chick = Chick();
            chick.id = sprite.id;
            chick.tracked = true;
            chick.firstSeen = sight.time;
            chick.start = sprite.position;
            landingsFrom(sprite.position.x, chick.possible);
        } else {
            narrow(chick, sprite.position, sprite.scale);
        }
    }
    if (!chickSeen) chick.tracked = false;
    // The aura blinks in its last two seconds: a showing counts from when it first came.
    if (auraShown && (auraSince < 0 || sight.time > auraSince + kInvincible)) auraSince = sight.time;
}

bool Game3Bot::isInvincibleAt(double when) const {
    return auraSince >= 0 && when < auraSince + kInvincible - kInvincibleMargin;
}

float Game3Bot::hitCost(int girl) const {
    if (girl < 0) return 0;
    // The middle girl matters least: without her ZIB crosses from side to side in one move.
    return 1.0f + hitsTaken[girl] * 0.1f + (girl == 1 ? 0.0f : 0.5f);
}

int Game3Bot::chooseLane() const {
    float bestScore = 1e9f;
    int best = lane;
    for (int target = 0; target < LANE_COUNT; ++target) {
        if (!isOpen(target)) continue;
        float score = std::fabs(static_cast<float>(target - lane)) * 0.05f;
        if (chick.tracked) {
            const double landing = chick.firstSeen + flightSeconds;
            const bool shielded = isInvincibleAt(landing);
            for (int i = 0; i < LANDING_COUNT; ++i) {
                if (!chick.possible[i]) continue;
                if (!shielded && meetsZib(i, target)) {
                    score += 100;
                    continue;
                }
                score += hitCost(shielded || !meetsZib(i, target) ? girlMet(i, target, standing) : -1);
            }
        } else if (isInvincibleAt(now() + 1.0)) {
            // In front of the lane under the hand, whose girl the next chick most likely flies at.
            score += std::fabs(kLaneX[target] - handX) / 100;
        } else {
            // As far from the hand as the lanes go: a chick from there cannot reach him.
            score -= std::fabs(kLaneX[target] - handX) / 100;
            if (coinX >= 0 && std::fabs(kLaneX[target] - coinX) < 20) score -= 0.3f;
        }
        if (score < bestScore) {
            bestScore = score;
            best = target;
        }
    }
    return best;
}

Gesture Game3Bot::swipeTo(int target) {
    std::vector<Gesture> fingers;
    const int direction = target > lane ? 1 : -1;
    // Each finger moves ZIB to the next open lane that way; two at once for two lanes.
    int reached = lane;
    while (reached != target) {
        int next = reached + direction;
        while (next != target && !isOpen(next)) next += direction;
        const zen::Vec2 from(kFinger.x, kFinger.y - 30 * static_cast<float>(fingers.size()));
        fingers.push_back(
            stroke({from, zen::Vec2(from.x + direction * kSwipeLength, from.y)}, SWIPE_SECONDS));
        reached = next;
    }
    lane = target;
    lastSwipe = now();
    return fingers.size() == 1 ? fingers.front() : Gesture::together(fingers);
}

int Game3Bot::knownLanding() const {
    int found = -1;
    for (int i = 0; i < LANDING_COUNT; ++i) {
        if (!chick.possible[i]) continue;
        if (found >= 0) return -1;
        found = i;
    }
    return found;
}

int Game3Bot::diveStart(int target, int landing) const {
    for (int from = 0; from < LANE_COUNT; ++from) {
        if (from == target || !isOpen(from) || meetsZib(landing, from)) continue;
        // Lifted about two frames before the chick is down, he has gone a third of the way at most.
        const zen::Vec2 a = kZibSpots[from], b = kZibSpots[target];
        const zen::Vec2 at(a.x + (b.x - a.x) * kDiveShare, a.y + (b.y - a.y) * kDiveShare);
        if (!overlaps(kLandings[landing], kChickHalf, at, kZib)) return from;
    }
    return -1;
}

bool Game3Bot::planForLanding(int landing, Gesture& gesture) {
    const double landAt = chick.firstSeen + flightSeconds;
    const bool shielded = isInvincibleAt(landAt);
    int best = -1, bestStart = -1;
    float bestCost = 1e9f;
    for (int target = 0; target < LANE_COUNT; ++target) {
        if (!isOpen(target)) continue;
        const bool safe = shielded || !meetsZib(landing, target);
        const int start = safe ? target : diveStart(target, landing);
        if (start < 0) continue;
        // A wait elsewhere first must be over well before the last moment.
        if (start != lane && now() + SWIPE_SECONDS + kSettle > landAt - kDiveLead) continue;
        const float cost = hitCost(girlMet(landing, target, standing)) +
                           std::fabs(static_cast<float>(target - lane)) * 0.01f + (safe ? 0.0f : 0.05f);
        if (cost < bestCost) {
            bestCost = cost;
            best = target;
            bestStart = start;
        }
    }
    if (best < 0) return false;
    if (bestStart == best) {
        if (best != lane) gesture = swipeTo(best);
        return true;
    }
    if (lane != bestStart) {
        gesture = swipeTo(bestStart);
        return true;
    }
    // Into the chick's lane at the last moment: the lane counts at once, his body is not there yet.
    if (now() >= landAt - kDiveLead - 1e-4 && now() < landAt - kDiveLead + 0.03) gesture = swipeTo(best);
    return true;
}

Gesture Game3Bot::decide() {
    if (!seenHand) return Gesture();
    const int landing = chick.tracked ? knownLanding() : -1;
    Gesture planned;
    if (landing >= 0 && planForLanding(landing, planned)) return planned;
    const int target = chooseLane();
    if (target == lane) return Gesture();
    return swipeTo(target);
}
