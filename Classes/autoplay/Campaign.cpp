// The campaign: menu, selector notices, tiles, bots, tally and retry, round after round.
#include "autoplay/Campaign.h"

#include <cstdio>

#include "autoplay/BotRound.h"
#include "common/Button.h"
#include "common/CountDown.h"
#include "common/Singleton.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "view/CheckPoint.h"
#include "view/ConfirmDiag.h"
#include "view/GameSelector.h"
#include "view/MenuView.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/game/BaseGame.h"

namespace {

constexpr int kTopLevel = 5;
constexpr int kTilesPerPage = 6;
// Frames the screen must stay still before the campaign acts: a dialog has slid in, the selector's
// entry notices (due within 0.25 s of its entry) have come, a page has turned.
constexpr int kSettleFrames = 30;
constexpr float kSwipeY = 175;

// Returns the first direct child of the wanted type. The scene must not be null; touchesFor checks
// that before calling.
template <class T>
T* findLayer(zen::Scene* scene) {
    for (zen::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

// Finds a button by the picture it shows, among direct children only. A null root gives null, so a
// dialog that does not exist reads the same as one without the button.
Button* buttonShowing(zen::Node* root, const char* frame) {
    if (!root) return nullptr;
    for (zen::Node* child : root->getChildren())
        if (auto* button = dynamic_cast<Button*>(child))
            if (button->getFrameName() == frame) return button;
    return nullptr;
}

// Searches depth first through the whole tree, so tiles may sit at any depth below the root. The
// root itself is not tested and must not be null.
CheckPoint* findTile(zen::Node* root, int id) {
    for (zen::Node* child : root->getChildren()) {
        if (auto* tile = dynamic_cast<CheckPoint*>(child))
            if (tile->getCheckPointId() == id) return tile;
        if (CheckPoint* found = findTile(child, id)) return found;
    }
    return nullptr;
}

// A node can be marked visible under a hidden parent, so every ancestor has to be visible as well.
bool isVisibleOnScreen(zen::Node* node) {
    for (zen::Node* up = node; up; up = up->getParent())
        if (!up->isVisible()) return false;
    return true;
}

// Reaching level 5 is not enough: the stage is done once its level 5 entry has a score above 0. A
// missing entry counts as not done.
bool stageDone(GameInfo& store, int game, int stageLevel) {
    if (stageLevel < kTopLevel) return false;
    CheckPointInfo* top = store.getCheckPointInfo(kTopLevel, game);
    return top && top->score > 0;
}

// Names the number that picks the level first: a stage by its own level, other games by the shared
// game level. Two ints of at most 11 characters with the words need 36 bytes, which fits the
// buffer.
std::string roundName(const CampaignRound& round) {
    char text[48];
    const GameDef* game = findGameDef(round.game);
    if (game && game->levelSource != LEVEL_GAME)
        std::snprintf(text, sizeof text, "stage %d level %d", round.game, round.level);
    else
        std::snprintf(text, sizeof text, "level %d game %d", round.level, round.game);
    return text;
}

}  // namespace

Campaign::Campaign(float reactionSeconds, float skill) : bots(reactionSeconds, skill) {}

Campaign::~Campaign() = default;

// Works from the store alone and changes nothing in the campaign, so it can be asked again at any
// time. An empty round means nothing is left to play.
CampaignRound Campaign::nextRound(GameInfo& store) {
    const std::vector<GameDef>& games = gameTable();
    for (const GameDef& game : games) {
        if (game.levelSource == LEVEL_GAME) continue;
        const int level = store.getCheckPointLevel(game.id);
        // A stage whose level is still below 1 is passed over.
        if (level >= 1 && !stageDone(store, game.id, level)) return {game.id, level};
    }
    const int level = store.getGameLevel();
    // Walking the table backwards meets the furthest opened game first. A game that opens nothing
    // is returned while its score is 0; once scored, the walk goes on to earlier rows.
    for (auto game = games.rbegin(); game != games.rend(); ++game) {
        if (game->levelSource != LEVEL_GAME) continue;
        CheckPointInfo* entry = store.getCheckPointInfo(level, game->id);
        if (!entry || !entry->isOpened) continue;
        // A game whose win opens nothing is played once per level, on the way.
        if (game->winOpens == WIN_OPENS_NOTHING) {
            if (entry->score == 0) return {game->id, level};
            continue;
        }
        // The game that raises the level, won at the top level, passes everything.
        if (game->winOpens == WIN_OPENS_LEVEL && level == kTopLevel && entry->score > 0) return {};
        return {game->id, level};
    }
    return {};
}

void Campaign::emit(CampaignEvent event) {
    if (onEvent) onEvent(event);
}

// done is set before the event goes out, so a listener that asks isDone already gets true. From
// then on touchesFor only hands back a lift still waiting.
void Campaign::stop(CampaignEvent::Kind kind, const std::string& text) {
    done = true;
    CampaignEvent event{kind, current};
    event.text = text;
    emit(event);
}

// Only the press is returned; the lift waits in pendingUps for the next call. Clearing quietFrames
// keeps the campaign from tapping again until the screen has settled anew.
std::vector<BotTouch> Campaign::tapAt(float x, float y) {
    quietFrames = 0;
    pendingUps.push_back({zen::TouchPhase::ENDED, BotFingers::CAMPAIGN, zen::Vec2(x, y)});
    return {{zen::TouchPhase::BEGAN, BotFingers::CAMPAIGN, zen::Vec2(x, y)}};
}

std::vector<BotTouch> Campaign::tapNode(zen::Node* node) {
    const zen::Vec2 point = node->convertToWorldSpaceAR(zen::Vec2());
    return tapAt(point.x, point.y);
}

std::vector<BotTouch> Campaign::touchesFor(zen::Scene* scene) {
    std::vector<BotTouch> touches;
    // Taken before the early return below, so a finger put down last frame is lifted even when the
    // campaign has just stopped or a transition has begun. The swap also empties the queue for
    // this frame's own lifts.
    touches.swap(pendingUps);
    if (done || !scene || zen::Director::shared().isInTransition()) return touches;
    if (scene != lastScene) {
        // The pointer is only compared, never followed, so it may outlive the scene it named.
        lastScene = scene;
        quietFrames = 0;
        // A new scene holds a new round (a freed game's address may come back for the next one).
        roundReported = false;
    }
    // Counted before the handlers run: after a tap sets it to 0, the next frame makes it 1 and the
    // thirtieth may act. Frames in a transition are not counted.
    ++quietFrames;
    std::vector<BotTouch> now;
    if (BaseGame* game = findLayer<BaseGame>(scene))
        now = onGame(scene, game);
    else if (GameSelector* selector = findLayer<GameSelector>(scene))
        now = onSelector(selector);
    else if (MenuView* menu = findLayer<MenuView>(scene))
        now = onMenu(menu);
    touches.insert(touches.end(), now.begin(), now.end());
    return touches;
}

void Campaign::step() {
    AutoPlay::deliver(touchesFor(zen::Director::shared().getRunningScene()));
}

// A round passes through three states here: while it plays, the bots supply the touches; once it
// is over but its dialog is not up, nothing is sent; with the dialog up, the result is reported
// once and then the way on is tapped.
std::vector<BotTouch> Campaign::onGame(zen::Scene* scene, BaseGame* game) {
    GameInfo& store = *Singleton<GameInfo>::instance();
    // The game on screen is the one last started (from the selector, a retry or `--start gameN`).
    const int id = store.getCheckPoint();
    // After a retry the game still matches, so the count of attempts carries on; only a different
    // game starts it afresh.
    if (!roundReported && !game->isOver() && current.game != id) {
        // Started elsewhere: the round is the one on screen.
        current = {id, store.getCheckPointLevel(id)};
        attempt = 0;
    }
    if (!game->isEndDiagShown()) {
        if (game->isOver()) return {};
        // A finger that hit the pause button: the player takes the game on again.
        if (Button* resume = findContinueButton(game)) {
            // The wait starts on the first paused frame, since quietFrames has been climbing all
            // through play.
            if (!paused) {
                paused = true;
                quietFrames = 0;
            }
            return quietFrames >= kSettleFrames ? tapNode(resume) : std::vector<BotTouch>();
        }
        paused = false;
        return bots.touchesFor(scene);
    }
    // The dialog stays up for many frames; the flag makes the round count once, until a new scene
    // clears it.
    if (!roundReported) {
        roundReported = true;
        quietFrames = 0;
        ++attempt;
        ++roundsPlayed;
        // The event takes its own copy of the round, because current is emptied below after a win.
        CampaignEvent event{CampaignEvent::Kind::ROUND_OVER, current};
        event.won = game->isWon();
        event.score = game->getRoundScore();
        event.coins = game->getCoinCount();
        event.seconds = game->getCountDown() ? game->getCountDown()->getTimeUsed() : 0;
        event.attempt = attempt;
        if (!event.won) ++roundsLost;
        emit(event);
        if (event.won) {
            attempt = 0;
            current = {};
        } else if (attempt >= MAX_ATTEMPTS) {
            // The attempt just lost is already counted: the 29th loss in a row still leads to a
            // retry, the 30th stops.
            stop(CampaignEvent::Kind::STUCK,
                 roundName(current) + " lost " + std::to_string(attempt) + " times");
        }
        return {};
    }
    if (quietFrames < kSettleFrames) return {};
    // Won: back to the selector from the tally; lost: the same round again.
    Button* next = game->isWon() ? buttonShowing(game->getAddUpDiag(), "selector/back_01.png")
                                 : buttonShowing(game->getFailDiag(), "gameui/retry_01.png");
    if (!next) {
        stop(CampaignEvent::Kind::STUCK, "the round's dialog has no button to go on");
        return {};
    }
    return tapNode(next);
}

// Runs on each frame a notice is up. The first one restarts the wait, the text is reported once
// when the dialog is still, and the close tap is repeated after each further wait while the notice
// stays.
std::vector<BotTouch> Campaign::onNotice() {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    if (!noticeUp) {
        noticeUp = true;
        noticeReported = false;
        quietFrames = 0;
    }
    if (quietFrames < kSettleFrames) return {};
    if (!noticeReported) {
        noticeReported = true;
        CampaignEvent event{CampaignEvent::Kind::NOTICE, current};
        event.text = diag->getTextLabel() ? diag->getTextLabel()->getString() : "";
        emit(event);
    }
    // The review request has its two buttons: it is declined, as the other notices are closed.
    for (Button* button : {diag->getCornerCloseButton(), diag->getCloseButton()})
        if (button && isVisibleOnScreen(button)) return tapNode(button);
    return {};
}

// Called only when no notice is shown. The frame after one closes starts the wait again, so the
// screen behind it has time to settle.
bool Campaign::settledPastNotices() {
    if (noticeUp) {
        noticeUp = false;
        quietFrames = 0;
    }
    return quietFrames >= kSettleFrames;
}

std::vector<BotTouch> Campaign::onMenu(MenuView* menu) {
    // The menu may open with a notice over it (progress that cannot be kept): closed as a player would.
    if (ConfirmDiag::sharedDiag()->isShown()) return onNotice();
    if (!settledPastNotices()) return {};
    // A menu without its start button is no reason to stop: the next frame looks again.
    if (Button* start = buttonShowing(menu, "menu/start_01.png")) return tapNode(start);
    return {};
}

std::vector<BotTouch> Campaign::onSelector(GameSelector* selector) {
    if (ConfirmDiag::sharedDiag()->isShown()) return onNotice();
    if (!settledPastNotices()) return {};

    GameInfo& store = *Singleton<GameInfo>::instance();
    const CampaignRound next = nextRound(store);
    if (next.isNone()) {
        stop(CampaignEvent::Kind::FINISHED, "");
        return {};
    }
    // Set before the tile is checked, so a STUCK event carries this round and onGame later
    // recognises the game as the one it expects.
    current = next;
    CheckPoint* tile = findTile(selector, next.game);
    if (!tile || !tile->isOpened()) {
        stop(CampaignEvent::Kind::STUCK, "the tile of " + roundName(next) + " is locked");
        return {};
    }
    // Ids start at 1 and fill pages of six: game 6 gives 5 / 6 + 1 = page 1, game 7 gives 6 / 6 +
    // 1 = page 2.
    const int page = (next.game - 1) / kTilesPerPage + 1;
    if (selector->getCurrentPage() != page) {
        // A swipe on the empty strip between the tile rows turns the page towards the tile.
        const float from = page > selector->getCurrentPage() ? 330 : 150;
        const float to = page > selector->getCurrentPage() ? 150 : 330;
        // Each swipe is followed by a full wait, then the page is compared again; a target further
        // off is reached by repeated swipes.
        quietFrames = 0;
        pendingUps.push_back({zen::TouchPhase::ENDED, BotFingers::CAMPAIGN, zen::Vec2(to, kSwipeY)});
        // Press and move go out together and the lift follows next frame at the end point. A later
        // page is reached by dragging left, from 330 to 150.
        return {{zen::TouchPhase::BEGAN, BotFingers::CAMPAIGN, zen::Vec2(from, kSwipeY)},
                {zen::TouchPhase::MOVED, BotFingers::CAMPAIGN, zen::Vec2(to, kSwipeY)}};
    }
    return tapNode(tile);
}

void Campaign::install() {
    zen::HostHooks& hooks = zen::HostHooks::shared();
    if (!hooks.getOptions().campaign) return;
    hooks.setAutoplayHandler([] {
        const zen::HostOptions& options = zen::HostHooks::shared().getOptions();
        // The frame handler below keeps a shared copy, which holds the campaign alive after this
        // function returns.
        auto campaign = std::make_shared<Campaign>(options.botReaction, options.botSkill);
        const bool headless = zen::HostHooks::shared().getOptions().headless;
        // The listener is stored inside the campaign, so it takes a plain pointer; a shared one
        // would make the campaign own itself and never be freed.
        campaign->setListener([campaign = campaign.get(), headless](const CampaignEvent& event) {
            switch (event.kind) {
                case CampaignEvent::Kind::ROUND_OVER:
                    std::printf("campaign: %s %s in %d s, score %d, %d coins (attempt %d)\n",
                                roundName(event.round).c_str(), event.won ? "won" : "lost", event.seconds,
                                event.score, event.coins, event.attempt);
                    break;
                case CampaignEvent::Kind::NOTICE:
                    std::printf("campaign: notice: %s\n", event.text.c_str());
                    break;
                case CampaignEvent::Kind::FINISHED:
                    std::printf("campaign: finished: %d rounds played, %d of them lost\n",
                                campaign->getRoundsPlayed(), campaign->getRoundsLost());
                    break;
                case CampaignEvent::Kind::STUCK:
                    std::fprintf(stderr, "campaign: stopped: %s\n", event.text.c_str());
                    break;
            }
            // Flushed after each event so that a line shows at once even when stdout is a pipe or
            // a file.
            std::fflush(stdout);
            const bool over =
                event.kind == CampaignEvent::Kind::FINISHED || event.kind == CampaignEvent::Kind::STUCK;
            // With a window the game stays open after the campaign ends; only a headless run is
            // closed.
            if (over && headless) zen::Director::shared().end();
        });
        zen::HostHooks::shared().addFrameHandler([campaign] { campaign->step(); });
    });
}
