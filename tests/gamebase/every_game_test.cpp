// Whole rounds of every game of the table: started from the selector, its bot wins at the lowest level
// at 0.25 s and at the highest at 0.15 s on three seeds, the win is saved (score, coins, what it opens)
// and the selector shows it; an idle round loses and the retry starts afresh. A game added to the table
// is tested here without a line of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Game1Bot.h"
#include "autoplay/Game2Bot.h"
#include "autoplay/Game3Bot.h"
#include "autoplay/Game6Bot.h"
#include "common/CountDown.h"
#include "engine/director.h"
#include "engine/label.h"
#include "gamebase/game_scene_test.h"
#include "view/GameSelector.h"
#include "view/HintDiag.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/Lang.h"
#include "view/data/LevelData1.h"
#include "view/data/LevelData2.h"
#include "view/data/LevelData3.h"
#include "view/data/MagicInfo.h"
#include "view/game/GameView.h"
#include "view/game/GameView2.h"
#include "view/game/GameView3.h"
#include "view/game/GameView4.h"
#include "view/game/GameView5.h"
#include "view/game/GameView6.h"
#include "view/game/GameView7.h"

namespace {

constexpr int kLowest = 1;
constexpr int kHighest = 5;
// The skill of a practised player (see PlayerModel: the spreads of a typical one, halved).
constexpr float kPractisedSkill = 2;
using Touches = std::vector<std::pair<double, BotTouch>>;

// The score-by-time rule as its table states it: the first band the round's seconds fall in.
int scoreOfBands(const GameDef::TimeBands& bands, int seconds) {
    const std::pair<int, int> table[] = {{bands.fast, 300}, {bands.slow, 200}};
    for (const auto& [withinSeconds, score] : table)
        if (seconds <= withinSeconds) return score;
    return 100;
}

// Where the level a game plays at is saved.
const char* levelKey(const GameDef& game) {
    switch (game.levelSource) {
        case LEVEL_CHRISTMAS_STAGE:
            return "christmasLevel";
        case LEVEL_COLOR_TWO_STAGE:
            return "colorTwoLevel";
        default:
            return "level";
    }
}

// What a player brings to the highest level of the games that ask for it.
const std::map<int, std::pair<int, int>> kTopLevelItems = {{4, {MAGIC_SLIPPER, 30}}, {5, {MAGIC_BOTTLE, 20}}};

// The fingers that took `seconds` at least from touch to lift, for the bots that hold to their gesture.
void expectGesturesLast(const Touches& touches, float seconds) {
    std::map<int, double> downAt;
    for (const auto& [time, touch] : touches) {
        if (touch.id < SceneBot::FIRST_FINGER) continue;
        if (touch.phase == zen::TouchPhase::BEGAN) downAt[touch.id] = time;
        if (touch.phase == zen::TouchPhase::ENDED) {
            EXPECT_GE(time - downAt[touch.id], seconds - 1e-6);
        }
    }
}

// What some games check of a won round beyond what every game shares: their field and their bot's way.
// `watch`, when given, is read before every frame; `afterWin` gets the most it read.
struct WinCheck {
    std::function<size_t(BaseGame& view)> watch;
    std::function<void(BaseGame& view, int level, const Touches& touches, size_t mostWatched)> afterWin;
};
const std::map<int, WinCheck>& extraWinChecks() {
    static const std::map<int, WinCheck> checks = {
        {1,
         {[](BaseGame& view) { return static_cast<GameView&>(view).getChicks()->count(); },
          [](BaseGame& view, int, const Touches& touches, size_t mostInFlight) {
              auto& game = static_cast<GameView&>(view);
              EXPECT_GT(game.getCoinCount(), 0);
              EXPECT_EQ(mostInFlight, static_cast<size_t>(game.getLevelData()->getChickCountMax()));
              expectGesturesLast(touches, Game1Bot::SWIPE_SECONDS);
          }}},
        {2,
         {nullptr,
          [](BaseGame& view, int level, const Touches& touches, size_t) {
              auto& game = static_cast<GameView2&>(view);
              EXPECT_EQ(game.getHits(), game.getLevelData()->getPassHitNum());
              // The bar fills by 1 a tick (30 in 0.6 s, then wraps): under 10 a weak throw, from 20 a
              // strong one. Holds are strong or, for a coin, weak; never a middle throw, which only costs
              // a throw.
              const double weakHoldLimit = 0.2, strongHoldLeast = 0.4, wrapHold = 0.6;
              std::map<int, double> downAt;
              int weak = 0;
              for (const auto& [time, touch] : touches) {
                  if (touch.id < SceneBot::FIRST_FINGER) continue;
                  if (touch.phase == zen::TouchPhase::BEGAN) downAt[touch.id] = time;
                  if (touch.phase != zen::TouchPhase::ENDED) continue;
                  const double held = time - downAt[touch.id];
                  if (held < weakHoldLimit) {
                      ++weak;
                  } else {
                      EXPECT_GE(held, strongHoldLeast) << "at " << time;
                      EXPECT_LT(held, wrapHold) << "at " << time;
                  }
              }
              // With throws to spare it takes coins (level 1: 8 throws for 3 hits); at the highest level
              // every throw counts.
              if (level == kLowest) {
                  EXPECT_GT(weak, 0);
                  EXPECT_GT(game.getCoinCount(), 0);
              } else {
                  EXPECT_EQ(weak, 0);
              }
          }}},
        {3,
         {nullptr,
          [](BaseGame& view, int, const Touches& touches, size_t) {
              auto& game = static_cast<GameView3&>(view);
              int standing = 0;
              for (int girl = 0; girl < GameView3::LANE_COUNT; ++girl)
                  standing += game.getGirlHitsLeft(girl) > 0 ? 1 : 0;
              EXPECT_EQ(game.getRoundScore(),
                        300 + 100 * (game.getZibHits() - game.getHitLimit()) + 100 * standing);
              expectGesturesLast(touches, Game3Bot::SWIPE_SECONDS);
          }}},
        {4,
         {nullptr,
          [](BaseGame& view, int, const Touches&, size_t) {
              auto& game = static_cast<GameView4&>(view);
              EXPECT_EQ(game.getHits(), game.getHitsToPass());
              // Its throws kept clear of ZIB.
              EXPECT_EQ(game.getZibHits(), 0);
          }}},
        {5,
         {nullptr,
          [](BaseGame& view, int, const Touches&, size_t) {
              // It foresaw ZIB's dance and never threw into him.
              EXPECT_EQ(static_cast<GameView5&>(view).getZibHits(), 0);
          }}},
        {6,
         {nullptr,
          [](BaseGame& view, int level, const Touches& touches, size_t) {
              const int alive = static_cast<int>(static_cast<GameView6&>(view).getHeroes()->count());
              EXPECT_EQ(view.getRoundScore(), 100 * level + 200 * alive);
              std::map<int, bool> down;
              size_t most = 0;
              for (const auto& [time, touch] : touches) {
                  if (touch.phase == zen::TouchPhase::BEGAN) down[touch.id] = true;
                  if (touch.phase == zen::TouchPhase::ENDED || touch.phase == zen::TouchPhase::CANCELLED)
                      down.erase(touch.id);
                  most = std::max(most, down.size());
              }
              // With six heroes to keep, one finger is not enough.
              if (level == kHighest) {
                  EXPECT_GE(most, 2u);
              }
              EXPECT_LE(most, static_cast<size_t>(Game6Bot::MAX_FINGERS));
          }}},
        {7,
         {[](BaseGame& view) { return view.getChildrenCount(); },
          [](BaseGame& view, int, const Touches&, size_t mostNodes) {
              EXPECT_GT(view.getCoinCount(), 0);
              // Items that broke have left: the scene holds only what is in the air.
              EXPECT_LT(mostNodes, 50u);
          }}},
    };
    return checks;
}

struct WinCase {
    const GameDef* game;
    int level;
    float reaction;
    long seed;
};

void PrintTo(const WinCase& c, std::ostream* out) {
    *out << c.game->startName << " level " << c.level << " reaction " << c.reaction << " seed " << c.seed;
}

std::vector<WinCase> winCases() {
    std::vector<WinCase> cases;
    for (const GameDef& game : gameTable())
        for (long seed = 1; seed <= 3; ++seed) {
            cases.push_back({&game, kLowest, 0.25f, seed});
            cases.push_back({&game, kHighest, 0.15f, seed});
        }
    return cases;
}

std::vector<const GameDef*> everyGame() {
    std::vector<const GameDef*> games;
    for (const GameDef& game : gameTable()) games.push_back(&game);
    return games;
}

class EveryGameTest : public GameSceneTest {
  protected:
    /// The record with `game` open at `level`, played at that level, its hint shown unless `hint`.
    static RecordEdit openAt(const GameDef& game, int level, bool hint) {
        return [&game, level, hint](GameInfo& info) {
            if (game.levelSource == LEVEL_GAME)
                info.setGameLevel(level);
            else
                info.setStageLevel(game.levelSource, level);
            if (CheckPointInfo* entry = info.getCheckPointInfo(level, game.id)) {
                entry->isOpened = true;
                entry->isShouldHint = hint;
            }
        };
    }
    static bool hintShowing() { return HintDiag::sharedDiag()->isShow(); }
    CheckPoint* tile(int id) const {
        for (CheckPoint* each : findAll<CheckPoint>())
            if (each->getCheckPointId() == id) return each;
        return nullptr;
    }
    /// In the selector: turns to the page of game `id`'s tile and taps it.
    void tapTile(int id) {
        for (int turn = 0; turn < 4; ++turn) {
            CheckPoint* tapped = tile(id);
            ASSERT_NE(tapped, nullptr);
            const float x = tapped->convertToWorldSpaceAR(zen::Vec2()).x;
            if (x > 0 && x < 480) break;
            swipe(330, 175, 150, 175, 0.1f);
            settle();
        }
        tapNode(tile(id));
    }
};

class EveryGameWinTest : public EveryGameTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(EveryGameWinTest, TheBotWinsFromTheSelectorAndTheWinIsSavedAndShown) {
    const WinCase c = GetParam();
    const GameDef& def = *c.game;
    const auto items = kTopLevelItems.find(def.id);
    prepareRecord({openAt(def, c.level, c.level == kLowest), records::gold(10)});
    if (c.level == kHighest && items != kTopLevelItems.end())
        prepareRecord({records::owned(items->second.first, items->second.second)});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    tapTile(def.id);
    settle();
    BaseGame* view = find<BaseGame>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(store().getCheckPoint(), def.id);
    srand48(c.seed);
    runFrames(1);
    // The teaching hint is due at the first level only, with the game's own text.
    EXPECT_EQ(hintShowing(), c.level == kLowest);
    if (hintShowing()) {
        EXPECT_EQ(HintDiag::sharedDiag()->getGesture(), def.gesture);
        ASSERT_NE(HintDiag::sharedDiag()->getTextLabel(), nullptr);
        EXPECT_EQ(HintDiag::sharedDiag()->getTextLabel()->getString(), def.hintText());
    }

    const auto extra = extraWinChecks().find(def.id);
    const WinCheck* check = extra != extraWinChecks().end() ? &extra->second : nullptr;
    size_t mostWatched = 0;
    const auto watch = [&] {
        if (check && check->watch) mostWatched = std::max(mostWatched, check->watch(*view));
    };
    Touches touches;
    // The highest level is played as a quick, practised player would; the lowest as a typical one.
    const float skill = c.level == kHighest ? kPractisedSkill : PlayerModel::DEFAULT_SKILL;
    ASSERT_TRUE(playWithBot(300, c.reaction, watch, &touches, skill)) << "no end within 300 s";
    ASSERT_TRUE(view->isWon());
    EXPECT_TRUE(view->getAddUpDiag()->isVisible());
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    // A person's pace: gestures begun at least a gesture gap apart (fingers of one gesture together).
    double lastDown = -1;
    for (const auto& [time, touch] : touches) {
        if (touch.id < SceneBot::FIRST_FINGER || touch.phase != zen::TouchPhase::BEGAN) continue;
        if (lastDown >= 0 && time > lastDown) {
            EXPECT_GE(time - lastDown, SceneBot::GESTURE_GAP - 1e-6);
        }
        lastDown = time;
    }
    EXPECT_GT(lastDown, 0) << "the bot never touched";
    if (check) check->afterWin(*view, c.level, touches, mostWatched);

    // The record: the best score, the coins, the hint shown, and what the win opens.
    const int score = view->getRoundScore();
    EXPECT_GT(score, 0);
    if (def.scoreBands.fast > 0) {
        const int byTime = scoreOfBands(def.scoreBands, view->getCountDown()->getTimeUsed());
        // Some games add their own terms on top, never take from it.
        EXPECT_GE(score, byTime);
        EXPECT_EQ((score - byTime) % 100, 0);
    }
    EXPECT_EQ(savedCheckPoint(c.level, def.id)["score"].asInt(), score);
    EXPECT_FALSE(savedCheckPoint(c.level, def.id)["isShouldHint"].asBool());
    EXPECT_EQ(store().getCoin(), 10 + view->getCoinCount());
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 10 + view->getCoinCount());
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamewin.mp3");
    const int next = std::min(c.level + 1, kHighest);
    int tileScore = score;
    int shownOpen = def.winOpens == WIN_OPENS_GAME ? def.nextGame : def.id;
    switch (def.winOpens) {
        case WIN_OPENS_GAME:
            EXPECT_TRUE(savedCheckPoint(c.level, def.nextGame)["isOpened"].asBool());
            break;
        case WIN_OPENS_LEVEL:
            EXPECT_EQ(savedGameInfo()["level"].asInt(), next);
            EXPECT_EQ(savedGameInfo()["isPassAll"].asBool(), c.level == kHighest);
            EXPECT_TRUE(savedGameInfo()["isShowPassHint"].asBool());
            // The tiles show the new level: this game locked again, the first one open.
            if (c.level < kHighest) tileScore = 0, shownOpen = gameTable().front().id;
            break;
        case WIN_OPENS_STAGE:
            EXPECT_EQ(savedGameInfo()[levelKey(def)].asInt(), next);
            EXPECT_TRUE(savedCheckPoint(next, def.id)["isOpened"].asBool());
            break;
        case WIN_OPENS_NOTHING:
            EXPECT_EQ(savedGameInfo()[levelKey(def)].asInt(), c.level);
            break;
    }
    runSeconds(0.3f);
    EXPECT_EQ(view->getAddUpDiag()->getPosition(), zen::Vec2(0, -320));

    // Back to the selector, which shows the best score and what the win opened.
    tapNode(buttonIn(view->getAddUpDiag(), "selector/back_01.png"));
    settle();
    ASSERT_EQ(sceneLayerType(), "GameSelector");
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
    ASSERT_NE(tile(def.id), nullptr);
    EXPECT_EQ(tile(def.id)->getScore(), tileScore);
    EXPECT_EQ(tile(def.id)->isOpened(), tileScore > 0);
    ASSERT_NE(tile(shownOpen), nullptr);
    EXPECT_TRUE(tile(shownOpen)->isOpened());
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryGameWinTest, ::testing::ValuesIn(winCases()),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             return std::string(info.param.game->startName) + "Level" +
                                    std::to_string(info.param.level) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

class EveryGameIdleTest : public EveryGameTest, public ::testing::WithParamInterface<const GameDef*> {};

TEST_P(EveryGameIdleTest, AnIdleRoundLosesAndTheRetryStartsAfresh) {
    const GameDef& def = *GetParam();
    prepareRecord({openAt(def, kHighest, false), records::gold(3)});
    boot();
    srand48(1);
    ASSERT_TRUE(startAt(def.startName));
    BaseGame* view = find<BaseGame>();
    ASSERT_NE(view, nullptr);
    runFrames(1);
    EXPECT_FALSE(hintShowing());
    ASSERT_TRUE(runUntil([&] { return view->isOver(); }, 300));
    EXPECT_FALSE(view->isWon());
    EXPECT_EQ(audio().getPlayedEffects().back(), "snd/gamelose.mp3");
    EXPECT_EQ(audio().currentMusic(), "");
    // The fail dialog follows after the game's delay, half a second or a second.
    runSeconds(0.46f);
    EXPECT_FALSE(view->getFailDiag()->isVisible());
    runSeconds(0.6f);
    EXPECT_TRUE(view->getFailDiag()->isVisible());
    EXPECT_FALSE(view->getAddUpDiag()->isVisible());
    runSeconds(0.3f);
    EXPECT_EQ(view->getFailDiag()->getPosition(), zen::Vec2(0, -320));

    // A loss keeps nothing: no gold, no score, nothing opened, the level unchanged.
    EXPECT_EQ(store().getCoin(), 3);
    EXPECT_EQ(savedGameInfo()["gold"].asInt(), 3);
    EXPECT_EQ(savedCheckPoint(kHighest, def.id)["score"].asInt(), 0);
    EXPECT_EQ(savedGameInfo()[levelKey(def)].asInt(), kHighest);
    EXPECT_FALSE(savedGameInfo()["isPassAll"].asBool());
    if (def.winOpens == WIN_OPENS_GAME) {
        EXPECT_FALSE(savedCheckPoint(kHighest, def.nextGame)["isOpened"].asBool());
    }

    // Retry builds a fresh round of the same game, without the hint.
    tapNode(buttonIn(view->getFailDiag(), "gameui/retry_01.png"));
    settle();
    BaseGame* again = find<BaseGame>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, view);
    runFrames(1);
    EXPECT_FALSE(hintShowing());
    EXPECT_FALSE(again->isOver());
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(store().getCheckPoint(), def.id);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryGameIdleTest, ::testing::ValuesIn(everyGame()),
                         [](const ::testing::TestParamInfo<const GameDef*>& info) {
                             return std::string(info.param->startName);
                         });

}  // namespace
