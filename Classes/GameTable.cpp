// The rows of the table of games.
#include "GameTable.h"

#include "autoplay/Game1Bot.h"
#include "autoplay/Game2Bot.h"
#include "autoplay/Game3Bot.h"
#include "autoplay/Game4Bot.h"
#include "autoplay/Game5Bot.h"
#include "autoplay/Game6Bot.h"
#include "autoplay/Game7Bot.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData1.h"
#include "view/data/LevelData2.h"
#include "view/data/LevelData3.h"
#include "view/data/LevelData4.h"
#include "view/data/LevelData5.h"
#include "view/data/LevelData6.h"
#include "view/data/LevelData7.h"
#include "view/game/GameView.h"
#include "view/game/GameView2.h"
#include "view/game/GameView3.h"
#include "view/game/GameView4.h"
#include "view/game/GameView5.h"
#include "view/game/GameView6.h"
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
        {2,
         "game2",
         &GameView2::createScene,
         {"game/level2.plist"},
         [](GameInfo& s) -> zen::Object* { return s.getLevel2(); },
         &makeBot<Game2Bot>},
        {3,
         "game3",
         &GameView3::createScene,
         {},
         [](GameInfo& s) -> zen::Object* { return s.getLevel3(); },
         &makeBot<Game3Bot>},
        {4,
         "game4",
         &GameView4::createScene,
         {"game/level4.plist"},
         [](GameInfo& s) -> zen::Object* { return s.getLevel4(); },
         &makeBot<Game4Bot>},
        {5,
         "game5",
         &GameView5::createScene,
         {"game/level5.plist", "game/level52.plist"},
         [](GameInfo& s) -> zen::Object* { return s.getLevel5(); },
         &makeBot<Game5Bot>},
        {6,
         "game6",
         &GameView6::createScene,
         {"game/level6.plist"},
         [](GameInfo& s) -> zen::Object* { return s.getLevel6(); },
         &makeBot<Game6Bot>},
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
