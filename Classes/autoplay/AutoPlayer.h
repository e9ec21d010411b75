// The interface of the bots that play a game through real touches, and the touches they hand back.
#pragma once

#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/touch_dispatcher.h"

namespace zen {
class Scene;
}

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
    /// True when the scene shows this bot's game.
    virtual bool canPlay(zen::Scene* scene) const = 0;
    /// The touches to deliver this frame (often none). Called once per frame while the game plays.
    virtual std::vector<BotTouch> touchesFor(zen::Scene* scene) = 0;
    /// Seconds between something appearing on screen and the bot acting on it.
    virtual void setReactionTime(float seconds) = 0;
    /// How steady the bot's hand and eye are (see PlayerSettings::skill); a bot without spreads ignores it.
    virtual void setSkill(float) {}
};

/// Makes one game's bot; the table of games holds one per game.
using BotFactory = std::unique_ptr<AutoPlayer> (*)();
