// Autoplay: hands the touches of whatever game is on screen to its bot, dismisses the teaching hint
// and stops at the tally or fail dialog. `zorvant --autoplay` installs it into the host's frame loop.
#pragma once

#include <memory>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/SceneBot.h"

namespace zen {
class Scene;
}
struct GameDef;

class AutoPlay {
  public:
    /// The bots of every game of the table, each reacting in `reactionSeconds`.
    explicit AutoPlay(float reactionSeconds = SceneBot::DEFAULT_REACTION,
                      float skill = PlayerModel::DEFAULT_SKILL);
    /// The bots of these games only.
    AutoPlay(const std::vector<const GameDef*>& games, float reactionSeconds,
             float skill = PlayerModel::DEFAULT_SKILL);
    ~AutoPlay();
    /// Reorders every bot's ties between equally urgent choices (see PlayerSettings::ties).
    void setTies(std::uint64_t ties);

    /// The bot of `game`, knowing the game by its picture (null when the game has none).
    static std::unique_ptr<AutoPlayer> makeBot(const GameDef& game);
    /// Registers the autoplay handler with the host: when `--autoplay` is given, every frame's touches
    /// come from step(), with the reaction time of `--bot-reaction` and the skill of `--bot-skill`.
    static void install();

    /// The touches for this frame: a tap that dismisses the teaching hint, a bot's touches while its
    /// game plays, nothing once the round's dialog is up or when no bot knows the scene.
    std::vector<BotTouch> touchesFor(zen::Scene* scene);
    /// Delivers the touches for the running scene to the touch dispatcher.
    void step();
    /// Sends touches to the dispatcher as the host delivers a finger's events.
    static void deliver(const std::vector<BotTouch>& touches);

  private:
    std::vector<std::unique_ptr<AutoPlayer>> bots;
};
