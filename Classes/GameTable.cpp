// The table of games: one definition per game, filled field by field. A new game is its own folders
// and one line here (docs/adding-a-game.md).

#include "autoplay/Game1Bot.h"
#include "autoplay/Game2Bot.h"
#include "autoplay/Game3Bot.h"
#include "autoplay/Game4Bot.h"
#include "autoplay/Game5Bot.h"
#include "autoplay/Game6Bot.h"
#include "autoplay/Game7Bot.h"
#if ZORVANT_TEMPLATE_GAME
#include "autoplay/starfall/StarfallEntry.h"
#endif
#include "view/data/GameDef.h"
#include "view/data/Lang.h"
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

// Starts from a default GameDef and sets only what this game needs, so a field left out keeps the
// default that GameDef gives it. The definitions below follow the same pattern. This game heads a
// chain: its nextGame is 2, game 2 names 3, and so on up to game 5.
GameDef game1() {
    GameDef def;
    // The id is the key that findGameDef looks up, so it must be unique: with a duplicate the
    // first row wins. It must not be 0 either, because the scene directory reads 0 as "not a game"
    // and would then call a null factory.
    def.id = 1;
    // The scene directory keeps this pointer rather than a copy of the text, so the name has to
    // outlive the table, as a literal does. Front-end names such as "menu" or "shop" are matched
    // first and would hide a game of the same name.
    def.startName = "game1";
    // Index 0 holds the English text and index 1 the Chinese one.
    def.goalText[0] = "Dodge 5 in a row to step closer: 4 steps";
    def.goalText[1] = "连续躲开5次前进一步：共4步";
    def.createScene = &GameView::createScene;
    def.openAtStart = true;
    def.winOpens = WIN_OPENS_GAME;
    def.nextGame = 2;
    def.createLevel = &levelRecord<LevelData1>;
    // Stores the address of the hint entry, not its text, so a reader gets whatever the entry
    // holds at that moment. The index is the id less one: game 1 takes entry 0, game 7 takes entry
    // 6.
    def.hint = &Lang::r_l_teach_hint[0];
    def.gesture = GESTURE_SWIPE;
    def.tilePicture = "selector/lv1.png";
    def.song = MUSIC_GAME1;
    // Where a game sets these bands, fast is the smaller number: 30 and 60 here, 50 and 100 in
    // game 2.
    def.scoreBands.fast = 30;
    def.scoreBands.slow = 60;
    // AutoPlay::makeBot calls this and then gives the new bot botPicture, so the two belong
    // together.
    def.createBot = &makeBot<Game1Bot>;
    def.botPicture = "game/gameBg_1.png";
    return def;
}

GameDef game2() {
    GameDef def;
    def.id = 2;
    def.startName = "game2";
    def.goalText[0] = "Hit the frog through the open door";
    def.goalText[1] = "门开时扔中青蛙";
    def.createScene = &GameView2::createScene;
    def.sheets = {"game/level2.plist"};
    def.winOpens = WIN_OPENS_GAME;
    def.nextGame = 3;
    def.createLevel = &levelRecord<LevelData2>;
    def.hint = &Lang::r_l_teach_hint[1];
    def.gesture = GESTURE_HOLD;
    def.tilePicture = "selector/lv2.png";
    def.song = MUSIC_GAME2;
    def.scoreBands.fast = 50;
    def.scoreBands.slow = 100;
    def.createBot = &makeBot<Game2Bot>;
    def.botPicture = "game/gameBg_2.png";
    return def;
}

GameDef game3() {
    GameDef def;
    def.id = 3;
    def.startName = "game3";
    def.goalText[0] = "Keep the chicks off the girls until time is up";
    def.goalText[1] = "挡住小鸡，守护女孩直到时间结束";
    def.createScene = &GameView3::createScene;
    def.winOpens = WIN_OPENS_GAME;
    def.nextGame = 4;
    def.createLevel = &levelRecord<LevelData3>;
    def.hint = &Lang::r_l_teach_hint[2];
    def.gesture = GESTURE_SWIPE;
    def.tilePicture = "selector/lv3.png";
    def.song = MUSIC_GAME3;
    def.missSound = SOUND_SPLASH;  // its field is water
    def.createBot = &makeBot<Game3Bot>;
    def.botPicture = "game/gameBg_3.png";
    return def;
}

GameDef game4() {
    GameDef def;
    def.id = 4;
    def.startName = "game4";
    def.goalText[0] = "Tap the child, not ZIB";
    def.goalText[1] = "打中孩子，别打ZIB";
    def.createScene = &GameView4::createScene;
    def.sheets = {"game/level4.plist"};
    def.winOpens = WIN_OPENS_GAME;
    def.nextGame = 5;
    def.createLevel = &levelRecord<LevelData4>;
    def.hint = &Lang::r_l_teach_hint[3];
    def.gesture = GESTURE_TAP;
    def.tilePicture = "selector/lv4.png";
    def.song = MUSIC_GAME4;
    def.missSound = SOUND_SPLASH;  // its field is water
    def.scoreBands.fast = 60;
    def.scoreBands.slow = 90;
    def.createBot = &makeBot<Game4Bot>;
    def.botPicture = "game/gameBg_4.png";
    return def;
}

GameDef game5() {
    GameDef def;
    def.id = 5;
    def.startName = "game5";
    def.goalText[0] = "Empty Y's blood bar";
    def.goalText[1] = "打空Y的血条";
    def.createScene = &GameView5::createScene;
    def.sheets = {"game/level5.plist", "game/level52.plist"};
    // The chain of next games ends here: this row names no nextGame, and its winOpens differs from
    // that of games 1 to 4.
    def.winOpens = WIN_OPENS_LEVEL;
    def.createLevel = &levelRecord<LevelData5>;
    def.hint = &Lang::r_l_teach_hint[4];
    def.gesture = GESTURE_HOLD;
    def.tilePicture = "selector/lv5.png";
    def.song = MUSIC_GAME5;
    def.scoreBands.fast = 60;
    def.scoreBands.slow = 90;
    def.createBot = &makeBot<Game5Bot>;
    def.botPicture = "game/gameBg_5.png";
    return def;
}

GameDef game6() {
    GameDef def;
    def.id = 6;
    def.startName = "game6";
    // Both languages carry one %d for the number of heroes, so a reworded text has to keep exactly
    // one integer placeholder.
    def.goalText[0] = "Keep at least %d heroes out of the fire";
    def.goalText[1] = "至少让%d个英雄躲开火";
    def.createScene = &GameView6::createScene;
    def.sheets = {"game/level6.plist"};
    def.levelSource = LEVEL_CHRISTMAS_STAGE;
    // No row names this game as its nextGame, so the chain from game 1 does not lead here; it is
    // open from the start instead.
    def.openAtStart = true;
    def.winOpens = WIN_OPENS_STAGE;
    def.opensAfterLevel = 3;
    def.createLevel = &levelRecord<LevelData6>;
    def.hint = &Lang::r_l_teach_hint[5];
    def.gesture = GESTURE_DRAG;
    def.tilePicture = "selector/lv6.png";
    def.song = MUSIC_GAME2;
    def.createBot = &makeBot<Game6Bot>;
    def.botPicture = "game/gameBg_6.png";
    return def;
}

GameDef game7() {
    GameDef def;
    def.id = 7;
    def.startName = "game7";
    def.goalText[0] = "Tap the items away before they hit";
    def.goalText[1] = "在物品砸中前点掉它们";
    def.createScene = &GameView7::createScene;
    def.sheets = {"game/level7.plist"};
    def.levelSource = LEVEL_COLOR_TWO_STAGE;
    def.openAtStart = true;
    def.winOpens = WIN_OPENS_STAGE;
    def.opensAfterLevel = 4;
    def.announcedAsAdded = true;
    def.createLevel = &levelRecord<LevelData7>;
    def.hint = &Lang::r_l_teach_hint[6];
    def.gesture = GESTURE_TAP;
    def.tilePicture = "selector/lv7.png";
    def.song = MUSIC_GAME1;
    def.createBot = &makeBot<Game7Bot>;
    def.botPicture = "game/gameBg_7.png";
    return def;
}

// The games of this build, in check point order: one line a game.
GameDef (*const kGames[])() = {
    &game1,  // dodge the chicks
    &game2,  // the sliding doors
    &game3,  // shield the girls
    &game4,  // the bath
    &game5,  // throw at Y
    &game6,  // the fire
    &game7,  // the hands
#if ZORVANT_TEMPLATE_GAME
    &starfallEntry,  // the template game, in the sanitizer build (docs/adding-a-game.md)
#endif
};

// Runs the definitions in the order of kGames, which thereby also sets the order of the bots in
// AutoPlay and of the game names in the scene directory.
std::vector<GameDef> makeTable() {
    std::vector<GameDef> games;
    for (GameDef (*define)() : kGames) games.push_back(define());
    return games;
}

}  // namespace

const std::vector<GameDef>& gameTable() {
    // Built on the first call and const from then on, so its elements never move. That matters
    // because findGameDef and AutoPlay work with pointers to them.
    static const std::vector<GameDef> games = makeTable();
    return games;
}

// Searches by id, not by position: findGameDef(6) passes five rows and returns the sixth. An id
// that no row carries gives null, so callers have to check. The result points into the table and
// must not be deleted.
const GameDef* findGameDef(int id) {
    for (const GameDef& def : gameTable())
        if (def.id == id) return &def;
    return nullptr;
}
