// The definition of a game: every fact the program asks about one game, in one struct. The table of
// definitions (Classes/GameTable.cpp) is the only list of games.
#pragma once

#include <memory>
#include <vector>

#include "common/SoundUtils.h"
#include "view/data/Lang.h"

namespace zen {
class Scene;
}
class AutoPlayer;
class LevelData;

/// The gesture a teaching hint shows beside its text: a drawn finger doing it, animated.
/// GESTURE_OF_GAME picks the one of the game being played (the current check point).
enum HINT_GESTURE {
    GESTURE_OF_GAME = -1,
    GESTURE_NONE,
    GESTURE_SWIPE,
    GESTURE_HOLD,
    GESTURE_TAP,
    GESTURE_DRAG
};

/// The level a game is played at: the game level, or the level of its own stage (kept in the record
/// under the stage's key).
enum LEVEL_SOURCE { LEVEL_GAME, LEVEL_CHRISTMAS_STAGE, LEVEL_COLOR_TWO_STAGE };

/// What a won round opens besides raising the best score.
enum WIN_OPENS {
    WIN_OPENS_NOTHING,
    /// The check point of `nextGame` at the same level.
    WIN_OPENS_GAME,
    /// The next game level, with its first game and the stages that open there; at the top level the
    /// final text.
    WIN_OPENS_LEVEL,
    /// The next level of the game's own stage.
    WIN_OPENS_STAGE,
};

/// One game. Filled field by field; what a game does not set keeps the default beside it.
struct GameDef {
    /// Check point id (the tile, the record key level x 20 + id); the table is in id order.
    int id = 0;
    /// Name of the game for `zorvant --start`.
    const char* startName = nullptr;
    /// A new scene of the game (autoreleased); the sheets are loaded first.
    zen::Scene* (*createScene)() = nullptr;
    /// Sheets loaded before the game starts and released back in the selector.
    std::vector<const char*> sheets;
    /// The level it plays at.
    LEVEL_SOURCE levelSource = LEVEL_GAME;
    /// Its check point is open at every level from the first start.
    bool openAtStart = false;
    /// What a win opens, and the game it opens for WIN_OPENS_GAME.
    WIN_OPENS winOpens = WIN_OPENS_NOTHING;
    int nextGame = 0;
    /// A stage: passing this game level opens its level 1 (0: no stage).
    int opensAfterLevel = 0;
    /// A stage whose opening also brings the stage-added notice.
    bool announcedAsAdded = false;
    /// Its difficulty record at a level (autoreleased; `levelRecord<T>`), cached by the progress store
    /// (GameInfo::getLevel). None: the game has no level rows.
    LevelData* (*createLevel)(int level) = nullptr;
    /// The teaching hint: the address of its text in the text table, which the language switch
    /// replaces in place (the shipped games' `Lang::r_l_teach_hint`) ...
    const char* const* hint = nullptr;
    /// ... or, for a game with its texts of its own, the hint in English and in Chinese.
    const char* hintEnglish = nullptr;
    const char* hintChinese = nullptr;
    HINT_GESTURE gesture = GESTURE_NONE;
    /// Frame of its selector tile ...
    const char* tilePicture = "selector/lv8.png";
    /// ... or a picture file of its own, which comes first when given.
    const char* tileFile = nullptr;
    MUSIC_FILE song = MUSIC_GAME1;
    /// The goal line shown as the round starts, in English and in Chinese; a "%d" in it takes the game's
    /// goal number (BaseGame::getGoalNumber).
    const char* goalText[2] = {nullptr, nullptr};
    /// What a bad outcome sounds like on its field: a dull knock on land, a splash in water.
    ACTION_SOUND missSound = SOUND_BONK;
    /// A game scored by its time: 300 up to `fast` seconds, 200 up to `slow`, 100 slower. Left at 0 by
    /// the games that score otherwise.
    struct TimeBands {
        int fast = 0;
        int slow = 0;
    } scoreBands;
    /// Makes the bot that plays it.
    std::unique_ptr<AutoPlayer> (*createBot)() = nullptr;
    /// The picture file of its background: what its bot knows the game by.
    const char* botPicture = nullptr;

    /// The text of the teaching hint in the current language ("" without one).
    const char* hintText() const {
        if (hint && *hint) return *hint;
        const char* own = Lang::isChinese() && hintChinese ? hintChinese : hintEnglish;
        return own ? own : "";
    }
};

/// The `createLevel` of a game whose record class has `static Record* create(int level)`.
template <class Record>
LevelData* levelRecord(int level) {
    return Record::create(level);
}

/// Every game of this build, in check point order.
const std::vector<GameDef>& gameTable();
/// The game with that check point id, or null.
const GameDef* findGameDef(int id);
