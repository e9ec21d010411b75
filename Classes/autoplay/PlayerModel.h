// How a person's hand and eye differ from a machine's, for the bots: a reaction time that changes from
// one decision to the next (skewed to the slow side, as measured for people), a finger that lands near
// rather than on its target (the farther it goes and the faster the target moves, the wider), and holds
// and strokes that last about as long as meant. Every draw comes from the player's own generator, so the
// game's random sequence is the same with a bot as without one.
//
// How a bot chooses: where several things on screen call for a touch, it takes the most urgent, the one
// a player's eye goes to first (the item nearest to landing, the hero nearest the fire). Urgencies a
// person cannot tell apart (within a frame, within a finger's width: the bot's grain) are equal, and
// between equals the pick is the run's: a rank drawn from the run's seed and what is seen of each thing
// (where and when it showed), never the order the code happens to hold them in.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/geometry.h"

/// Who plays: how fast and how steady.
struct PlayerSettings {
    /// The median of the reaction times, seconds.
    float reaction = 0.25f;
    /// The spread of everything divided by this: 1 a typical player, 2 a practised one with half the
    /// scatter, 0.5 a beginner with twice; PlayerModel::EXACT none at all (a machine).
    float skill = 1;
    /// Reorders the ties between equally urgent choices (0: as the run's seed has them): the balance
    /// report's check that its figures do not hang on how ties fall.
    std::uint64_t ties = 0;
};

/// How urgent a choice is: the smaller, the sooner it is taken (see the rule above).
struct Urgency {
    /// The urgency in grains a person cannot tell apart.
    long long grains = 0;
    /// The run's rank among equals.
    std::uint64_t rank = 0;
    bool operator<(const Urgency& other) const {
        return grains != other.grains ? grains < other.grains : rank < other.rank;
    }
};

class PlayerModel {
  public:
    static constexpr float EXACT = std::numeric_limits<float>::infinity();
    static constexpr float DEFAULT_SKILL = 1;
    /// Spread of the reaction times (of their logarithm) at skill 1.
    static constexpr float REACTION_SPREAD = 0.2f;
    /// Nobody reacts sooner than this (quicker is a guess, not a reaction), unless the median is less.
    static constexpr float QUICKEST_REACTION = 0.1f;
    /// Finger scatter at skill 1, points (one standard deviation on each axis): a touch on a still
    /// target close by; the share of the way the finger went; seconds of timing error on a moving target.
    static constexpr float AIM_SPREAD = 2.5f;
    static constexpr float AIM_PER_DISTANCE = 0.015f;
    static constexpr float AIM_TIMING = 0.015f;
    /// Hold and stroke times stray by this many seconds plus this share of their length at skill 1 (a
    /// hand timing itself); a hold let go as a gauge on screen passes a mark strays by the last only.
    static constexpr float HOLD_SPREAD = 0.012f;
    static constexpr float HOLD_SHARE = 0.04f;
    static constexpr float WATCHED_SPREAD = 0.006f;
    /// A stroke (swipe, drag) takes longer than meant by about this share of its length at skill 1 (the
    /// spread of quick aimed movements' times).
    static constexpr float STROKE_SHARE = 0.15f;

    void setSettings(const PlayerSettings& settings);
    const PlayerSettings& getSettings() const { return settings; }
    /// The scale of every spread: 1 / skill.
    float getNoise() const { return 1 / settings.skill; }

    void seed(std::uint64_t value);
    /// Seeds from the state of the game's generator (itself from the run's seed) without drawing from it,
    /// so that a run with the same seed and input plays the same again.
    void seedFromRun();

    /// A reaction time for the next decision: log-normal about the median.
    float drawReaction();
    /// Where a finger aimed at `target` lands, coming from `from`, the target moving at `speed` points a
    /// second.
    zen::Vec2 landing(zen::Vec2 target, zen::Vec2 from, float speed = 0);
    /// How long a hold meant to last `seconds` lasts (never below 0); `watched`: let go by a gauge.
    float holdFor(float seconds, bool watched = false);
    /// One standard deviation of where a finger lands on each axis, after `distance` points, on a target
    /// moving at `speed`.
    float aimSpread(float distance, float speed = 0) const {
        return getNoise() * (AIM_SPREAD + AIM_PER_DISTANCE * distance + AIM_TIMING * speed);
    }
    /// One standard deviation of a hold meant to last `seconds`.
    float holdSpread(float seconds, bool watched = false) const {
        return getNoise() * (watched ? WATCHED_SPREAD : HOLD_SPREAD + HOLD_SHARE * seconds);
    }
    /// One standard deviation of how much longer a stroke meant to take `seconds` takes.
    float strokeSpread(float seconds) const { return getNoise() * STROKE_SHARE * seconds; }
    /// How long a stroke meant to take `seconds` takes: a hand can slow down, not hurry past its pace.
    float strokeFor(float seconds);

    /// The urgency of a choice whose deadline (or distance) is `value`, told apart to `grain`; `seen` is
    /// what a player knows the thing by (see whatIsSeen). Draws nothing.
    Urgency urgency(double value, double grain, std::uint64_t seen) const;
    /// A thing as a player tells it from others: where (whole points) and when (milliseconds) it showed.
    static std::uint64_t whatIsSeen(zen::Vec2 where, double when = 0);

    /// A standard normal draw, and a uniform one in [0, 1).
    double normal();
    double uniform();

  private:
    std::uint64_t next();

    PlayerSettings settings;
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    /// The seed of the round, for the ranks of ties.
    std::uint64_t roundSeed = 0;
    bool hasSpare = false;
    double spare = 0;
};
