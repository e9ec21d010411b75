// The bot of game 1: it watches the sweeping hand, the chick it holds and the chicks in flight, and
// swipes ZIB out of the lanes a chick can reach him in and onto the coins. It plans anew when what it
// sees changes (a chick thrown or gone, the hand loaded, a coin, ZIB's place) or its plan's first slot
// is over, not every frame.
#pragma once

#include <vector>

#include "autoplay/SceneBot.h"

class Game1Bot : public SceneBot {
  public:
    static constexpr int LANE_COUNT = 3;
    /// How long the bot's swipe takes from touch to lift.
    static constexpr float SWIPE_SECONDS = 0.06f;

    /// The lane the bot believes ZIB is in (0 left .. 2 right).
    int getLane() const { return lane; }
    /// True when, from what the bot has seen, a chick may meet ZIB in `lane` at game time `when`.
    bool isThreatened(int lane, double when) const;

  protected:
    void perceive(const Sight& sight) override;
    Gesture decide() override;
    void onNewScene() override;

  private:
    struct Chick {
        const void* id;
        int lane;
        float scale;
        double seenAt;
        /// When it left the hand, from its scale and the speed it shrinks at.
        double thrownAt;
    };
    struct Coin {
        int lane;
        int step;
    };
    /// The lane the hand is over at x (thirds of the screen), or -1 between two when near a border.
    int laneUnder(float x) const;
    /// Where the hand will be at game time `when`, from its last seen place and speed.
    float handXAt(double when) const;
    bool handMayThrowAt(double when) const;
    /// The part of a chick's flight in which it can meet ZIB at his step, as flight fractions.
    void hitWindow(float& from, float& to) const;
    /// The lane whose spot at `step` is nearest to x.
    static int laneAt(float x, int step);
    static int stepOf(float scale);

    /// What a plan rests on; it is made again when this changes.
    struct Signature {
        int lane = -1, step = -1;
        bool handLoaded = false;
        double lastThrowSeen = -1;
        std::vector<const void*> chicks;
        std::vector<int> coins;
        bool operator==(const Signature& o) const {
            return lane == o.lane && step == o.step && handLoaded == o.handLoaded &&
                   lastThrowSeen == o.lastThrowSeen && chicks == o.chicks && coins == o.coins;
        }
    };
    Signature signature() const;
    /// How many moments of each slot each lane is in danger (the hand's unseen throws worked out once).
    void planDangers(const double slotFrom[], float danger[][LANE_COUNT]) const;
    /// Planning: slots of one gesture each, a second or so ahead.
    static constexpr int SLOT_COUNT = 12;

    bool planned = false;
    Signature plannedOn;
    double plannedUntil = -1;
    int lane = 1;
    int step = 0;
    bool seenZib = false;
    float zibX = 0;
    double zibStillSince = 0;
    bool seenHand = false;
    float handX = 0, handSpeed = 0, handHalfWidth = 0;
    double handSeenAt = 0;
    bool handLoaded = false;
    double lastThrowSeen = -1;
    /// Seconds a chick flies, learnt from the chicks seen.
    float flightSeconds = 0.6f;
    std::vector<Chick> chicks;
    /// The chicks of the sight being perceived (kept for its storage).
    std::vector<Chick> stillFlying;
    std::vector<Coin> coins;
    double lastLift = -1;
};
