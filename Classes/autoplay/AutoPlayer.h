// The interface of the bots that play a game through real touches, and the touches they hand back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch_dispatcher.h"

namespace zen {
class Scene;
}

/// The touch ids of the automatic players, apart from a person's (the mouse is 0) and from each other's.
struct BotFingers {
    /// The tap that dismisses the teaching hint.
    static constexpr int HINT = 92;
    /// The campaign's taps on the menu, the selector and the round's dialogs.
    static constexpr int CAMPAIGN = 93;
    /// A bot round's tap on the pause dialog's continue button.
    static constexpr int CONTINUE = 94;
    /// A bot's gesture fingers, from this one up.
    static constexpr int FIRST_GESTURE = 100;
};

/// One touch event the host delivers before the frame's update, in design points.
struct BotTouch {
    zen::TouchPhase phase;
    int id;
    zen::Vec2 point;
};

/// A bot for one game: it looks at the running scene and answers with the touches of this frame.
class AutoPlayer {
  public:
    virtual ~AutoPlayer() = default;
    /// True when the scene shows this bot's game: its picture (see setGamePicture) is drawn.
    virtual bool canPlay(zen::Scene* scene) const;
    /// The picture file the bot knows its game by, from the game's definition (not owned).
    void setGamePicture(const char* file) { gamePicture = file; }
    /// The touches to deliver this frame (often none). Called once per frame while the game plays.
    virtual std::vector<BotTouch> touchesFor(zen::Scene* scene) = 0;
    /// Seconds between something appearing on screen and the bot acting on it.
    virtual void setReactionTime(float seconds) = 0;
    /// How steady the bot's hand and eye are (see PlayerSettings::skill); a bot without spreads ignores it.
    virtual void setSkill(float) {}
    /// Reorders the ties between equally urgent choices (see PlayerSettings::ties).
    virtual void setTies(std::uint64_t) {}

  private:
    const char* gamePicture = nullptr;
};

/// The `createBot` of a game's definition.
template <class Bot>
std::unique_ptr<AutoPlayer> makeBot() {
    return std::make_unique<Bot>();
}
