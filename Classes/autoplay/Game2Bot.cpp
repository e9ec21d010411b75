// Game 2's bot: the hand, the right door and the items in flight as drawn; timed strong throws.
#include "autoplay/Game2Bot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "autoplay/ScenePicture.h"

namespace {

const float kCentreX = 240;
// A throw leaving the hand farther off the middle than this may miss the frog.
const float kAimTolerance = 45;
// The right door's lower-left corner when open and when shut.
const float kDoorOpenX = 355, kDoorShutX = 246;
// Seconds from the release of a strong throw to the doorway, and the care taken at each end of the
// doors' open time.
const double kToDoorway = 0.4, kDoorMargin = 0.08;
// Seconds a throw is in the air, and more.
const double kFlight = 0.9;
// A weak throw lands in 0.3 s, a perspective step nearer the middle than the hand that threw it; it
// takes a coin it ends within this of; a coin lies 5 s.
const double kWeakFlight = 0.3, kWeakGap = 0.45, kCoinSeconds = 5, kCoinMargin = 0.15;
const float kPerspective = 2.0454545f;
const float kCoinReach = 8;
// Throws kept back beyond the hits still needed, for a strong throw that misses.
const int kSpareThrows = 1;

bool isThrownItem(const SeenSprite& sprite) {
    return sprite.shows("chick") || sprite.shows("slipper.png") || sprite.shows("brick.png") ||
           sprite.shows("bottle.png");
}

}  // namespace

void Game2Bot::onNewScene() {
    seenHand = handLoaded = itemFlying = false;
    handSpeed = 0;
    rightDoorX = -1;
    openedAt = shutAt = lastRelease = nextThrow = -1;
    throwsLeft = hits = passHits = -1;
    coinX = coinSince = -1;
    doorPeriod = openSeconds = 0;
}

void Game2Bot::perceive(const Sight& sight) {
    const SeenSprite* hand = sight.first("hand_");
    if (hand) {
        if (seenHand && sight.time > handSeenAt) {
            const float dx = hand->position.x - handX;
            const float speed = static_cast<float>(std::fabs(dx) / (sight.time - handSeenAt));
            if (speed > handSpeed) handSpeed = speed;
            if (dx != 0) handDirection = dx > 0 ? 1.0f : -1.0f;
        }
        handX = hand->position.x;
        handSeenAt = sight.time;
        handMin = hand->size.width / 2;
        handMax = 480 - hand->size.width / 2;
        seenHand = true;
        handLoaded = !sight.childrenOf(hand->id).empty();
    }
    // The counters: "hits/pass", and the throws left beside it.
    const SeenText* hitsLabel = nullptr;
    for (const SeenText& text : sight.texts) {
        int got = 0, needed = 0;
        if (std::sscanf(text.text.c_str(), "%d/%d", &got, &needed) != 2) continue;
        hits = got;
        passHits = needed;
        hitsLabel = &text;
    }
    for (const SeenText& text : sight.texts)
        if (hitsLabel && &text != hitsLabel && std::fabs(text.position.x - hitsLabel->position.x) < 1 &&
            text.text.find('/') == std::string::npos)
            throwsLeft = std::atoi(text.text.c_str());
    const SeenSprite* coin = sight.first("gold/gold_");
    if (!coin) {
        coinX = coinSince = -1;
    } else if (std::fabs(coin->position.x - coinX) > 0.5f) {
        coinX = coin->position.x;
        coinSince = sight.time;
    }
    itemFlying = false;
    for (const SeenSprite& sprite : sight.sprites) {
        if (hand && sprite.parent == hand->id) continue;
        if (isThrownItem(sprite)) itemFlying = true;
        if (sprite.file == "game/door.png" && sprite.flipX) {
            const float x = sprite.position.x;
            if (rightDoorX >= 0 && x >= kDoorOpenX - 0.5f && rightDoorX < kDoorOpenX - 0.5f) {
                if (openedAt >= 0) doorPeriod = sight.time - openedAt;
                openedAt = sight.time;
            }
            if (rightDoorX >= 0 && x <= kDoorShutX + 0.5f && rightDoorX > kDoorShutX + 0.5f) {
                shutAt = sight.time;
                if (openedAt >= 0) openSeconds = shutAt - openedAt;
            }
            rightDoorX = x;
        }
    }
}

float Game2Bot::handXAt(double when) const {
    const float length = handMax - handMin;
    if (length <= 0 || handSpeed <= 0) return handX;
    // Unfold the back-and-forth into one line of length 2L, move along it, fold it again.
    float along = handDirection > 0 ? handX - handMin : 2 * length - (handX - handMin);
    along += handSpeed * static_cast<float>(when - handSeenAt);
    along = std::fmod(along, 2 * length);
    if (along < 0) along += 2 * length;
    return handMin + (along <= length ? along : 2 * length - along);
}

bool Game2Bot::doorsPassAt(double when) const {
    if (doorPeriod <= 0 || openSeconds <= 0 || openedAt < 0) return false;
    double phase = std::fmod(when - openedAt, doorPeriod);
    if (phase < 0) phase += doorPeriod;
    return phase >= kDoorMargin && phase <= openSeconds - kDoorMargin;
}

bool Game2Bot::hasThrowToSpare() const {
    if (throwsLeft < 0 || hits < 0 || passHits <= 0) return false;
    return throwsLeft - 1 >= passHits - hits + kSpareThrows;
}

Gesture Game2Bot::decide() {
    if (!seenHand || !handLoaded || itemFlying) return Gesture();
    if (nextThrow >= 0 && now() < nextThrow) return Gesture();
    const zen::Vec2 finger(FINGER_X, FINGER_Y);
    const double release = now() + HOLD_SECONDS;
    if (std::fabs(handXAt(release) - kCentreX) <= kAimTolerance && doorsPassAt(release + kToDoorway)) {
        lastRelease = release;
        nextThrow = release + kFlight;
        return aimedHold(finger, HOLD_SECONDS, 0, true);
    }
    // A weak throw for the coin: its end lies a perspective step nearer the middle than the hand.
    const double weakRelease = now() + WEAK_HOLD_SECONDS;
    if (coinX < 0 || !hasThrowToSpare()) return Gesture();
    if (weakRelease + kWeakFlight > coinSince + kCoinSeconds - kCoinMargin) return Gesture();
    const float endX = kCentreX + (handXAt(weakRelease) - kCentreX) / kPerspective;
    if (std::fabs(endX - coinX) > kCoinReach) return Gesture();
    lastRelease = weakRelease;
    nextThrow = weakRelease + kWeakGap;
    return aimedHold(finger, WEAK_HOLD_SECONDS, 0, true);
}
