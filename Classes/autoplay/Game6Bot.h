// The bot of game 6: it watches the old men raise their hands (one of them: his wall; both: the
// centre flame) and the heroes walking, and drags the heroes the fire will reach out of its way, the nearest
// the fire first, up to three at a time with three fingers; between fires it taps the coins.
#pragma once

#include <map>
#include <vector>

#include "autoplay/SceneBot.h"

class Game6Bot : public SceneBot {
  public:
    /// Fingers it uses at most at once.
    static constexpr int MAX_FINGERS = 3;
    /// Fire kinds as the bot tells them apart, 0 when none is announced.
    enum Threat { NONE = 0, LEFT_WALL, RIGHT_WALL, CENTRE };

    /// True when a hero standing at `feet` is in reach of that fire.
    static bool isInDanger(Threat kind, zen::Vec2 feet);

  protected:
    void perceive(const Sight& sight) override;
    Gesture decide() override;
    void onNewScene() override;

  private:
    struct Hero {
        const void* id;
        zen::Vec2 feet;
        zen::Vec2 velocity;  // points per second, from the last tenth of a second
        double seenAt;
    };
    /// Where the hero's feet will be `ahead` seconds after it was seen (its walk kept straight).
    static zen::Vec2 predict(const Hero& hero, double ahead);
    /// Where the hero should stand to be out of this fire's way, near where it is.
    static zen::Vec2 shelterFor(Threat kind, zen::Vec2 feet);
    /// Where a finger takes this hero and no other (false when the heroes in front cover it).
    bool gripFor(const Hero& hero, double ahead, zen::Vec2& grip) const;
    /// How far a hero standing at `feet` is from the announced fire (0 when it is not yet drawn).
    float fireDistance(zen::Vec2 feet) const;
    /// A drag that takes the hero from where it will be to `to`, allowing for the slide on release.
    Gesture dragHero(const Hero& hero, zen::Vec2 to, double ahead);

    Threat threat = NONE;
    std::vector<Hero> heroes;
    /// The coin on the floor (null when none) and the last one tapped.
    const void* coin = nullptr;
    const void* tappedCoin = nullptr;
    zen::Vec2 coinAt;
    /// Heroes dragged or stopped lately (by id), not to be taken again before they have settled.
    std::map<const void*, double> handledAt;
    /// Where the sweeping flame was last seen.
    bool flameSeen = false;
    zen::Vec2 flameAt;
};
