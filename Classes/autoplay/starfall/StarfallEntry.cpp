// The template game's definition: every fact the program asks about it.
#include "autoplay/starfall/StarfallEntry.h"

#include "autoplay/starfall/StarfallBot.h"
#include "view/game/starfall/StarfallGame.h"
#include "view/game/starfall/StarfallLevel.h"

// Fills in a fresh definition and returns it by value; the scene, level and bot go in as function
// addresses, so building the entry creates none of them.
GameDef starfallEntry() {
    GameDef def;
    def.id = StarfallGame::ID;
    def.startName = "starfall";
    def.createScene = &StarfallGame::createScene;
    def.sheets = {"game/starfall.plist"};
    def.createLevel = &levelRecord<StarfallLevel>;
    def.openAtStart = true;
    def.hintEnglish = StarfallGame::HINT_ENGLISH;
    def.hintChinese = StarfallGame::HINT_CHINESE;
    def.gesture = GESTURE_DRAG;
    def.tileFile = "starfall/tile.png";
    def.scoreBands.fast = 20;
    def.scoreBands.slow = 30;
    def.createBot = &makeBot<StarfallBot>;
    // Must name the picture file the scene's background sprite draws, since a bot tells its game
    // by it.
    def.botPicture = StarfallGame::BACKGROUND;
    return def;
}
