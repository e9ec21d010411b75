// A bot's round for the balance report.
#include "autoplay/BotRound.h"

#include "autoplay/AutoPlay.h"
#include "common/Button.h"
#include "common/CountDown.h"
#include "common/Singleton.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "view/GameSelector.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/game/BaseGame.h"

namespace {

// Looks only at the scene's direct children, so a game layer nested deeper counts as no game. A
// null scene gives null too.
BaseGame* findGame(zen::Scene* scene) {
    if (!scene) return nullptr;
    for (zen::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<BaseGame*>(child)) return game;
    return nullptr;
}

// Frames a paused game waits before it is taken on again: its pause dialog has slid in.
constexpr int kPausedFrames = 15;

// The level goes to the game level or to the stage level of the game's own source, whichever the
// definition names. The check point entry is looked up by level and game and may be absent, in
// which case only the level is set.
void putStoreAt(GameInfo& store, const GameDef& def, int level) {
    const int game = def.id;
    if (def.levelSource == LEVEL_GAME)
        store.setGameLevel(level);
    else
        store.setStageLevel(def.levelSource, level);
    if (CheckPointInfo* entry = store.getCheckPointInfo(level, game)) {
        entry->isOpened = true;
        entry->isShouldHint = false;
    }
}

}  // namespace

// Accepts null because playBotRound has no view until its scene is the running one. A round that
// is over never offers the button, even if it still counts as paused.
Button* findContinueButton(BaseGame* game) {
    if (!game || !game->isPaused() || game->isOver()) return nullptr;
    for (zen::Node* child : game->getPauseDiag()->getChildren())
        if (auto* button = dynamic_cast<Button*>(child))
            if (button->getFrameName() == "gameui/continue_01.png") return button;
    return nullptr;
}

RoundOutcome playBotRound(int game, int level, float reaction, const std::function<void()>& runFrame,
                          float limitSeconds) {
    PlayerSettings player;
    player.reaction = reaction;
    return playBotRound(game, level, player, runFrame, limitSeconds);
}

RoundOutcome playBotRound(int game, int level, const PlayerSettings& player,
                          const std::function<void()>& runFrame, float limitSeconds) {
    RoundOutcome outcome;
    const GameDef* def = findGameDef(game);
    if (!def) return outcome;
    // createGameScene receives the game but not the level, so the store has to hold the level
    // before the scene is made.
    putStoreAt(*Singleton<GameInfo>::instance(), *def, level);
    zen::Scene* scene = GameSelector::createGameScene(game);
    if (!scene) return outcome;
    zen::Director& director = zen::Director::shared();
    director.replaceScene(scene);
    AutoPlay bots({def}, player.reaction, player.skill);
    bots.setTies(player.ties);
    // Time is counted at 50 passes a second: the default 900 seconds allow 45000 passes.
    const int frames = static_cast<int>(limitSeconds * 50);
    int pausedFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
        // The last round's scene runs until the director takes this one in.
        BaseGame* view = director.getRunningScene() == scene ? findGame(scene) : nullptr;
        // Tested before any touch is sent, so a finished round gets no more input. A loss keeps
        // score 0 whatever the view holds.
        if (view && view->isOver()) {
            outcome.finished = true;
            outcome.won = view->isWon();
            outcome.score = view->isWon() ? view->getRoundScore() : 0;
            outcome.seconds = view->getCountDown() ? view->getCountDown()->getTimeUsed() : 0;
            outcome.coins = view->getCoinCount();
            break;
        }
        // A finger that hit the pause button: the player takes the game on again.
        if (Button* resume = findContinueButton(view)) {
            // Only consecutive paused passes count: the first fourteen just run a frame and the
            // fifteenth taps.
            if (++pausedFrames == kPausedFrames) {
                const zen::Vec2 point = resume->convertToWorldSpaceAR(zen::Vec2());
                AutoPlay::deliver({{zen::TouchPhase::BEGAN, BotFingers::CONTINUE, point}});
                // A frame runs between press and release, so the game sees the finger down before
                // it lifts.
                runFrame();
                AutoPlay::deliver({{zen::TouchPhase::ENDED, BotFingers::CONTINUE, point}});
                // If the dialog is still there after the tap, another full wait passes before the
                // next try.
                pausedFrames = 0;
            }
        } else {
            pausedFrames = 0;
            AutoPlay::deliver(bots.touchesFor(director.getRunningScene()));
        }
        runFrame();
    }
    return outcome;
}
