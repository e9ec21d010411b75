// The progress store: the one place the player's state lives, and its signed save record.
#pragma once

#include <string>

#include "engine/containers.h"
#include "view/data/GameDef.h"

class CheckPointInfo;
class LevelData;
class LevelData1;
class LevelData2;
class LevelData3;
class LevelData4;
class LevelData5;
class LevelData6;
class LevelData7;
class MagicInfo;
class ShopItemConfig;

/// Reached through Singleton<GameInfo>::instance(). Mutators change state only; callers save with
/// saveData() at the moments the game's flow names.
class GameInfo {
  public:
    GameInfo();
    ~GameInfo();
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;

    /// Start-up fill: the catalogue, 35 check points, the chick, the defaults; then loads the save
    /// record, or writes one when none exists.
    void initValues();
    /// Back to the constructor defaults with empty tables, as in a new process (tests, new runs).
    void reset();
    /// Writes the record (JSON, Base64, digest) into the key-value store and flushes it.
    void saveData();
    /// Loads the record when its digest matches; otherwise the current values stay in force.
    void readData();
    /// True once a record has been written.
    bool isFileExists();
    /// The Base64 text of the bytes, with the record's line breaks.
    std::string encode64(const std::string& bytes);
    /// The bytes of a Base64 text; CR and LF are skipped.
    std::string decode64(const std::string& text);
    /// The 40 lowercase hex digits that sign a Base64 body in the record.
    static std::string makeDigest(const std::string& body);
    /// The text that tells the player progress is not being kept (the save file cannot be used, or
    /// another copy of the game keeps it); given once per run, null when all is well or once told.
    const char* takeStoreNotice();

    int getGameLevel() const { return state.gameLevel; }
    /// Values above 5 become 5.
    void setGameLevel(int level);
    int getCoin() const { return state.coin; }
    /// Negative values become 0.
    void setCoin(int value);
    /// Adds to the gold; the sum stops at the ends of the int range.
    void addCoin(int amount);
    bool isShowAds() const { return state.showAds; }
    void setShowAds(bool value) { state.showAds = value; }
    /// A level was just passed: the selector shows the pass-level text.
    bool isShowPassHint() const { return state.showPassHint; }
    void setShowPassHint(bool value) { state.showPassHint = value; }
    /// The Chinese texts and pictures are in use.
    bool isZH() const { return state.zh; }
    /// Level 5 was just passed.
    bool isPassAll() const { return state.passAll; }
    void setPassAll(bool value) { state.passAll = value; }
    bool isShowedFirstRevalue() const { return state.showedFirst; }
    void setShowedFirst(bool value) { state.showedFirst = value; }
    bool isShowedSecondRevalue() const { return state.showedSecond; }
    void setShowedSecond(bool value) { state.showedSecond = value; }
    /// The stage-opened notice is due.
    bool isShowOpenChristmasHint() const { return state.showOpenChristmas; }
    void setShowOpenChristmasHint(bool value) { state.showOpenChristmas = value; }
    /// Stage-added notice state: 1 nothing pending, 3 due, 2 shown, 0 due (older records only).
    int getShowAddChristmasHint() const { return state.showAddChristmas; }
    bool isShowAddChristmasHint() const { return state.showAddChristmas == 0; }
    void setShowAddChristmasHint(int value) { state.showAddChristmas = value; }
    /// The first review has not been rewarded yet (100 gold, later ones 10).
    bool isNeedRevalue() const { return state.needRevalue; }
    void setNeedRevalue(bool value) { state.needRevalue = value; }
    bool isShowFreeWall() const { return state.showFreeWall; }
    void setShowFreeWall(bool value) { state.showFreeWall = value; }
    /// Stage 6 level, 0 (not opened) .. 5.
    int getChristmasPointLevel() const { return state.christmasLevel; }
    /// Values above 5 become 5.
    void setChristmasPointLevel(int level);
    /// Stage 7 level, 0 (not opened) .. 5.
    int getColorTwoLevel() const { return state.colorTwoLevel; }
    /// Values above 5 become 5.
    void setColorTwoLevel(int level);
    /// The game last started from the selector.
    int getCheckPoint() const { return state.checkPoint; }
    /// Callers pass a game of the table; anything else shows the "Assert error" box and is stored anyway.
    void setCheckPoint(int game);

    /// The host part's clock, in its own units (0 when it cannot be reached).
    using HostClock = int (*)();
    /// Where the prompt stamps read the time; the shell connects the platform bridge's clock (none: 0).
    static void setHostClock(HostClock clock);
    /// Raises the review stamp to the host clock if that is later; returns the clock.
    int refreshLastReviewTime();
    /// Raises the more-games stamp to the host clock if that is later; returns the clock.
    int refreshLastMoreTime();
    /// At least 10080 clock units have passed since the review stamp.
    bool isShouldReviewTime();
    /// At least 10080 clock units have passed since the more-games stamp.
    bool isShouldMoreTime();
    int getLastReviewTime() const { return state.lastReviewTime; }
    int getLastMoreTime() const { return state.lastMoreTime; }

    /// The difficulty record of `game` at the level it is played now, made by its definition; cached
    /// per game and level, not retained for the caller. Null for a game without level rows.
    LevelData* getLevel(int game);
    /// The same as the game's own record type (the caller knows which game has which).
    template <class Record>
    Record* getLevelOf(int game) {
        return static_cast<Record*>(getLevel(game));
    }
    /// The shipped games' records, as their callers name them.
    LevelData1* getLevel1();
    LevelData2* getLevel2();
    LevelData3* getLevel3();
    LevelData4* getLevel4();
    LevelData5* getLevel5();
    LevelData6* getLevel6();
    LevelData7* getLevel7();

    /// The entry of `game` at `level` (1..5), or null.
    CheckPointInfo* getCheckPointInfo(int level, int game);
    /// The level `game` is played at now (its definition says which): the game level or its stage's.
    int getCheckPointLevel(int game) const;
    /// Sets the level of a stage (nothing for LEVEL_GAME); values above 5 become 5.
    void setStageLevel(LEVEL_SOURCE stage, int level);
    /// The entry of `game` at the level it is played now, or null.
    CheckPointInfo* getCurrentCheckPointInfo(int game);
    /// A won round of `game` with `score`: raises the best score and opens what the win opens
    /// (the next game, the next level, the extra stages, the one-shot notices).
    void passCheckPoint(int game, int score);

    /// The thrown item in use: the strongest owned of bottle, brick, slipper, else the chick.
    MagicInfo* getMagicInfo();
    /// The owned item with that id, or null.
    MagicInfo* getMagicInfo(int id);
    /// The attack points of the next `throws` throws, each with the item then in use (the owned
    /// items strongest first, use by use, then the chick).
    int getAttackOfNextThrows(int throws);
    /// Adds the item's uses to an owned item of the same id, or takes the item in.
    void addMagicInfo(MagicInfo* item);
    /// Removes the owned item with that object's id; the chick always stays.
    void removeMgicInfo(MagicInfo* item);
    /// Spends one use of an owned item; the chick is never spent. Returns true when that was the
    /// last use and the item has left the store (it stays valid until the end of the frame).
    bool spendMagic(MagicInfo* item);
    /// Buys catalogue entry `index`: false (nothing changes) when gold is short or there is no entry.
    bool buyShopItem(int index);
    /// The catalogue entry 0..5, or null.
    ShopItemConfig* getShopItemConfig(int index);

  private:
    void restoreDefaults();
    void applyRecord(const std::string& text);
    /// Copies the stored record under the backup key and says on stderr why it cannot be used.
    void keepUnusableRecord(const std::string& why);
    int hostClock();

    // The player's values; a new Values holds the constructor defaults.
    struct Values {
        int gameLevel = 1;
        int coin = 0;
        bool showAds = true;
        bool showPassHint = false;
        bool zh = true;
        bool passAll = false;
        bool showedFirst = false;
        bool showedSecond = false;
        bool showOpenChristmas = false;
        int showAddChristmas = 1;
        bool needRevalue = true;
        bool showFreeWall = false;
        int christmasLevel = 0;
        int colorTwoLevel = 0;
        int checkPoint = 1;
        int lastReviewTime = 0;
        int lastMoreTime = 0;
    };
    Values state;
    bool storeNoticeGiven = false;  // this run's notice is on screen or was
    zen::IntDictionary<LevelData>* levelCache;
    zen::IntDictionary<CheckPointInfo>* checkPoints;
    zen::IntDictionary<MagicInfo>* magics;
    zen::IntDictionary<ShopItemConfig>* shopItems;
};
