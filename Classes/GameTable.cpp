// The rows of the table of games.
#include "GameTable.h"

#include "autoplay/Game1Bot.h"
#include "autoplay/Game7Bot.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData1.h"
#include "view/data/LevelData7.h"
#include "view/game/GameView.h"
#include "view/game/GameView7.h"

namespace {

template <class Bot>
std::unique_ptr<AutoPlayer> makeBot() {
    return std::make_unique<Bot>();
}

}  // namespace

const std::vector<GameEntry>& gameTable() {
    static const std::vector<GameEntry> games = {
        {1,
         "game1",
         &GameView::createScene,
         {},
         [](GameInfo& s) -> zen::Object* { return s.getLevel1(); },
         &makeBot<Game1Bot>},
        {7,
         "game7",
         &GameView7::createScene,
         {"game/level7.plist"},
         [](GameInfo& s) -> zen::Object* { return s.getLevel7(); },
         &makeBot<Game7Bot>},
    };
    return games;
}

const GameEntry* findGameEntry(int id) {
    for (const GameEntry& entry : gameTable())
        if (entry.id == id) return &entry;
    return nullptr;
}
