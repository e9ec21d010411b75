// A bot's round for the balance report.
#include "autoplay/BotRound.h"

#include "GameTable.h"
#include "autoplay/AutoPlay.h"
#include "common/CountDown.h"
#include "common/Singleton.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "view/GameSelector.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameInfo.h"
#include "view/game/BaseGame.h"

namespace {

BaseGame* findGame(zen::Scene* scene) {
    if (!scene) return nullptr;
    for (zen::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<BaseGame*>(child)) return game;
    return nullptr;
}

void putStoreAt(GameInfo& store, int game, int level) {
    if (game == 6)
        store.setChristmasPointLevel(level);
    else if (game == 7)
        store.setColorTwoLevel(level);
    else
        store.setGameLevel(level);
    if (CheckPointInfo* entry = store.getCheckPointInfo(level, game)) {
        entry->isOpened = true;
        entry->isShouldHint = false;
    }
}

}  // namespace

RoundOutcome playBotRound(int game, int level, float reaction, const std::function<void()>& runFrame,
                          float limitSeconds) {
    RoundOutcome outcome;
    const GameEntry* entry = findGameEntry(game);
    if (!entry) return outcome;
    putStoreAt(*Singleton<GameInfo>::instance(), game, level);
    zen::Scene* scene = GameSelector::createGameScene(game);
    if (!scene) return outcome;
    zen::Director& director = zen::Director::shared();
    director.replaceScene(scene);
    AutoPlay bots(std::vector<BotFactory>{entry->createBot}, reaction);
    const int frames = static_cast<int>(limitSeconds * 50);
    for (int frame = 0; frame < frames; ++frame) {
        // The last round's scene runs until the director takes this one in.
        BaseGame* view = director.getRunningScene() == scene ? findGame(scene) : nullptr;
        if (view && view->isOver()) {
            outcome.finished = true;
            outcome.won = view->isWon();
            outcome.score = view->isWon() ? view->getRoundScore() : 0;
            outcome.seconds = view->getCountDown() ? view->getCountDown()->getTimeUsed() : 0;
            outcome.coins = view->getCoinCount();
            break;
        }
        AutoPlay::deliver(bots.touchesFor(director.getRunningScene()));
        runFrame();
    }
    return outcome;
}
