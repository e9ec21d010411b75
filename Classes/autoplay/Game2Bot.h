// The bot of game 2: it learns the doors' rhythm and the hand's sweep from what it sees, and holds a
// finger just long enough for a strong throw that leaves the hand near the middle and reaches the
// doorway while the doors are open.
#pragma once

#include "autoplay/SceneBot.h"

class Game2Bot : public SceneBot {
  public:
    /// How long the bot holds the finger: the bar then stands at 25 of 30, a strong throw.
    static constexpr float HOLD_SECONDS = 0.5f;
    /// Where the finger rests: the top middle of the field, clear of every button.
    static constexpr float FINGER_X = 240, FINGER_Y = 200;

    /// Where the bot expects the hand at game time `when`, from its last seen place and speed.
    float handXAt(double when) const;
    /// True when, from the rhythm seen so far, an item reaching the doorway at `when` passes.
    bool doorsPassAt(double when) const;

  protected:
    void perceive(const Sight& sight) override;
    Gesture decide() override;
    void onNewScene() override;

  private:
    bool seenHand = false;
    float handX = 0, handSpeed = 0, handDirection = 1, handMin = 0, handMax = 480;
    double handSeenAt = 0;
    bool handLoaded = false;
    bool itemFlying = false;
    float rightDoorX = -1;
    double openedAt = -1, shutAt = -1, doorPeriod = 0, openSeconds = 0;
    double lastRelease = -1;
};
