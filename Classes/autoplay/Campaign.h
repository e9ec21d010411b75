// The campaign: the bots play the whole progression as a player would, from whatever save the store
// holds. From the menu it goes to the selector, closes the notices it shows, taps the tile of the next
// game, lets that game's bot play the round, and from the tally goes back to the selector (a lost round
// is retried from the fail dialog). `zorvant --autoplay --campaign` runs it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "autoplay/AutoPlayer.h"

namespace zen {
class Node;
class Scene;
}  // namespace zen
class BaseGame;
class GameInfo;
class GameSelector;
class MenuView;

/// One game at the level it is played at (the game level for 1..5, the stage level for 6 and 7).
struct CampaignRound {
    int game = 0;
    int level = 0;

    bool isNone() const { return game == 0; }
};

/// What the campaign reports as it goes.
struct CampaignEvent {
    enum class Kind {
        /// A round ended in the tally or the fail dialog (its dialog is on screen).
        ROUND_OVER,
        /// The selector shows a notice (the dialog has slid in).
        NOTICE,
        /// The progression is complete.
        FINISHED,
        /// The campaign cannot go on (`text` says why).
        STUCK,
    };
    CampaignEvent(Kind what, CampaignRound which) : kind(what), round(which) {}

    Kind kind;
    CampaignRound round;
    bool won = false;
    int score = 0;
    int coins = 0;
    int seconds = 0;
    /// Rounds of this check point played so far in this run, this one included.
    int attempt = 0;
    std::string text;
};

class Campaign {
  public:
    /// A lost round is retried at most this often in a row before the campaign gives up.
    static constexpr int MAX_ATTEMPTS = 30;

    /// The bots of the table react in `reactionSeconds` (the median) with the steadiness of `skill`.
    explicit Campaign(float reactionSeconds, float skill = PlayerModel::DEFAULT_SKILL);
    ~Campaign();

    /// The round the progression asks for next, from the store and the table of games: an opened stage
    /// first (in table order) until its level 5 is won; then, at the game level, an opened game whose win
    /// opens nothing and that has no score there yet, else the highest opened game of those whose wins
    /// lead on; none once the game that raises the level is won at level 5 and every stage at its level 5.
    static CampaignRound nextRound(GameInfo& store);

    /// Called with each event, on the frame it happens.
    void setListener(std::function<void(const CampaignEvent&)> listener) { onEvent = std::move(listener); }

    /// The touches of this frame (the host delivers them before the frame's update).
    std::vector<BotTouch> touchesFor(zen::Scene* scene);
    /// Delivers this frame's touches for the running scene.
    void step();
    /// The progression is complete, or the campaign is stuck.
    bool isDone() const { return done; }
    /// Rounds played, and of them those lost.
    int getRoundsPlayed() const { return roundsPlayed; }
    int getRoundsLost() const { return roundsLost; }

    /// Registers the campaign with the host when `--campaign` is given with `--autoplay`: it reports
    /// each round on stdout and, headless, ends the run when done.
    static void install();

  private:
    std::vector<BotTouch> onMenu(MenuView* menu);
    std::vector<BotTouch> onSelector(GameSelector* selector);
    // Clears a closed notice's state; true once the screen has been still long enough to act.
    bool settledPastNotices();
    std::vector<BotTouch> onGame(zen::Scene* scene, BaseGame* game);
    std::vector<BotTouch> onNotice();
    std::vector<BotTouch> tapNode(zen::Node* node);
    std::vector<BotTouch> tapAt(float x, float y);
    void emit(CampaignEvent event);
    void stop(CampaignEvent::Kind kind, const std::string& text);

    AutoPlay bots;
    std::function<void(const CampaignEvent&)> onEvent;
    bool done = false;
    // The finger lifted on the next frame, if one went down on this one.
    std::vector<BotTouch> pendingUps;
    // Frames since the screen last changed (a scene arrived, a dialog came or went).
    int quietFrames = 0;
    const void* lastScene = nullptr;
    bool noticeUp = false;
    bool paused = false;
    bool noticeReported = false;
    // The round under way and how its end was handled.
    CampaignRound current;
    int attempt = 0;
    bool roundReported = false;
    int roundsPlayed = 0;
    int roundsLost = 0;
};
