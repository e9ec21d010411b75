// The bot of game 3: it watches the hand, the chick in flight, the aura over ZIB and the girls, and
// swipes ZIB out of where a chick will come down, or into its lane while he is invincible so that the
// girl behind him is shielded.
#pragma once

#include <vector>

#include "autoplay/SceneBot.h"

class Game3Bot : public SceneBot {
  public:
    static constexpr int LANE_COUNT = 3;
    /// How long the bot's swipe takes from touch to lift.
    static constexpr float SWIPE_SECONDS = 0.06f;

    /// The lane the bot believes ZIB is in.
    int getLane() const { return lane; }
    /// A landing point of a lobbed chick, by where it can come down.
    enum Landing { LAND_LEFT, LAND_MIDDLE, LAND_RIGHT, LAND_LEFT_SIDE, LAND_RIGHT_SIDE, LANDING_COUNT };
    /// True when a chick coming down at `landing` meets ZIB in `lane`.
    static bool meetsZib(int landing, int lane);
    /// The girl a chick coming down at `landing` meets while ZIB is in `lane` and cannot be hit
    /// (-1 for none), given which girls stand.
    static int girlMet(int landing, int lane, const bool standing[LANE_COUNT]);

  protected:
    void perceive(const Sight& sight) override;
    Gesture decide() override;
    void onNewScene() override;

  private:
    struct Chick {
        const void* id = nullptr;
        double firstSeen = 0;
        zen::Vec2 start;
        /// The landings still possible from what has been seen of its flight.
        bool possible[LANDING_COUNT] = {};
        bool tracked = false;
    };
    /// Landings a chick thrown from hand x can make.
    static void landingsFrom(float handX, bool possible[LANDING_COUNT]);
    /// Rules out the landings the chick's seen place and size do not fit.
    static void narrow(Chick& chick, zen::Vec2 seen, float scale);
    bool isInvincibleAt(double when) const;
    /// How much it costs that `girl` takes a hit (-1: none, nothing).
    float hitCost(int girl) const;
    int chooseLane() const;
    /// The one landing the tracked chick can still make, or -1.
    int knownLanding() const;
    /// A lane ZIB can wait in, safe from `landing`, and from which a last-moment move into `target`
    /// does not carry him into the chick before it is down; -1 when there is none.
    int diveStart(int target, int landing) const;
    /// The move for a chick whose landing is known; false when the general choice should decide.
    bool planForLanding(int landing, Gesture& gesture);
    Gesture swipeTo(int target);
    bool isOpen(int lane) const { return lane >= 0 && lane < LANE_COUNT && standing[lane]; }

    int lane = 1;
    double lastSwipe = -1;
    bool standing[LANE_COUNT] = {true, true, true};
    int hitsTaken[LANE_COUNT] = {};
    bool girlWasHit[LANE_COUNT] = {};
    bool seenHand = false;
    float handX = 240;
    double auraSince = -1;
    Chick chick;
    /// Seconds from a chick's first sight to the sight of it breaking, learnt from the chicks seen.
    double flightSeconds = 0.62;
    float coinX = -1;
};
