// The whole campaign from an empty store: the bots play the progression in order as a player would
// (menu, selector tiles, tally, retry after a loss). After every round the save record is read back
// from the store's file and checked against a model of the progression kept here; the selector's
// notices must come once each, in order, and be saved as shown.
#include <gtest/gtest.h>
#include <json/reader.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "autoplay/Campaign.h"
#include "autoplay/SceneBot.h"
#include "common/Singleton.h"
#include "engine/director.h"
#include "engine/key_value_store.h"
#include "engine/sprite.h"
#include "support/game_harness.h"
#include "support/record_digest.h"
#include "view/CheckPoint.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"
#include "view/game/BaseGame.h"

namespace {

constexpr int kTop = 5;
// The bots play as a typical player: the default reaction and skill (lost rounds are replayed).
constexpr float kReaction = SceneBot::DEFAULT_REACTION;
// Game time allowed for the whole campaign (its rounds, replays and screens).
constexpr float kLimitSeconds = 4 * 3600;

int key(int level, int game) {
    return level * 20 + game;
}

// The rules of progress, modelled from what each definition of the table of games says (its own
// opening, what its win opens, the level its stage opens after), not from the store's code.
bool isStage(const GameDef& game) {
    return game.levelSource != LEVEL_GAME;
}
// A game of the game level that no win opens and whose win opens nothing (the template game).
bool isSideGame(const GameDef& game) {
    return !isStage(game) && game.winOpens == WIN_OPENS_NOTHING;
}

// The games of one game level in the order their wins open them: from the first (open from the start)
// along `nextGame` to the one whose win passes the level.
std::vector<int> levelChain() {
    std::vector<int> chain;
    const GameDef* game = nullptr;
    for (const GameDef& each : gameTable())
        if (!isStage(each) && !isSideGame(each) && each.openAtStart) game = &each;
    while (game) {
        chain.push_back(game->id);
        game = game->winOpens == WIN_OPENS_GAME ? findGameDef(game->nextGame) : nullptr;
    }
    return chain;
}

// The progression as a player walks it: each extra stage as soon as it opens, the side games first at
// each level (the highest id first).
std::vector<CampaignRound> progression() {
    std::vector<CampaignRound> rounds;
    const std::vector<int> chain = levelChain();
    for (int level = 1; level <= kTop; ++level) {
        for (auto game = gameTable().rbegin(); game != gameTable().rend(); ++game)
            if (isSideGame(*game)) rounds.push_back({game->id, level});
        for (int game : chain) rounds.push_back({game, level});
        for (const GameDef& stage : gameTable())
            if (stage.opensAfterLevel == level)
                for (int stageLevel = 1; stageLevel <= kTop; ++stageLevel)
                    rounds.push_back({stage.id, stageLevel});
    }
    return rounds;
}

// What the record must hold, worked out from the rules of progress alone.
struct Expected {
    int level = 1;
    int gold = 0;
    // The level of each stage, by the record field it is kept in.
    std::map<LEVEL_SOURCE, int> stages;
    bool passAll = false;
    bool passHint = false;
    bool stageOpenedNotice = false;
    int stageAddedState = 1;
    std::map<int, int> best;
    std::map<int, bool> opened;
    std::vector<std::string> notices;

    Expected() {
        for (int level = 1; level <= kTop; ++level)
            for (const GameDef& game : gameTable())
                opened[key(level, game.id)] = game.openAtStart, best[key(level, game.id)] = 0;
    }

    void win(const CampaignRound& round, int score, int coins) {
        int& kept = best[key(round.level, round.game)];
        if (score > kept) kept = score;
        gold += coins;
        const GameDef& game = *findGameDef(round.game);
        switch (game.winOpens) {
            case WIN_OPENS_NOTHING:
                break;
            case WIN_OPENS_GAME:
                opened[key(round.level, game.nextGame)] = true;
                break;
            case WIN_OPENS_LEVEL:
                passLevel(round.level);
                break;
            case WIN_OPENS_STAGE: {
                int& stage = stages[game.levelSource];
                if (stage < kTop) opened[key(++stage, game.id)] = true;
                break;
            }
        }
        // Back in the selector after game 2: the review request at levels 2 and 4, once each.
        if (round.game == 2 && (level == 2 || level == 4)) notices.push_back(Lang::r_l_revalue);
    }

    void passLevel(int passed) {
        passHint = true;
        if (passed == kTop) {
            passAll = true;
            notices.push_back(Lang::r_l_pass_level_hint[kTop - 1]);
            return;
        }
        level = passed + 1;
        for (int first : levelChain()) {
            opened[key(level, first)] = true;
            break;
        }
        notices.push_back(Lang::r_l_pass_level_hint[passed - 1]);
        for (const GameDef& stage : gameTable()) {
            if (stage.opensAfterLevel != passed) continue;
            stages[stage.levelSource] = 1;
            stageOpenedNotice = true;
            if (stage.announcedAsAdded) stageAddedState = 3;
            notices.push_back(Lang::r_l_open_chistmas);
        }
    }
};

class ProgressionTest : public GameHarness {
  protected:
    ProgressionTest() { persistentStore = true; }

    /// The record as a restart reads it: from the store's file, its digest checked independently.
    Json::Value recordInFile() const {
        zen::KeyValueStore file;
        file.open(storePath());
        const std::string data = file.getString("data");
        const int length = file.getInt("l");
        file.close();
        if (length != 40 || static_cast<int>(data.size()) < length) return Json::Value();
        const std::string body = data.substr(0, data.size() - length);
        if (independentRecordDigest(body) != data.substr(body.size())) return Json::Value();
        Json::Value document;
        Json::Reader().parse(Singleton<GameInfo>::instance()->decode64(body), document);
        return document;
    }

    void expectRecord(Expected& want, const std::string& when) {
        SCOPED_TRACE(when);
        const Json::Value record = recordInFile();
        ASSERT_TRUE(record.isObject()) << "no valid record in the store's file";
        const Json::Value& info = record["gameInfo"];
        EXPECT_EQ(info["level"].asInt(), want.level);
        EXPECT_EQ(info["gold"].asInt(), want.gold);
        EXPECT_EQ(info["christmasLevel"].asInt(), want.stages[LEVEL_CHRISTMAS_STAGE]);
        EXPECT_EQ(info["colorTwoLevel"].asInt(), want.stages[LEVEL_COLOR_TWO_STAGE]);
        EXPECT_EQ(info["isPassAll"].asBool(), want.passAll);
        EXPECT_EQ(info["isShowPassHint"].asBool(), want.passHint);
        EXPECT_EQ(info["isShowChistmas"].asBool(), want.stageOpenedNotice);
        EXPECT_EQ(info["isShowAddChistmas"].asInt(), want.stageAddedState);
        int entries = 0;
        for (const Json::Value& entry : record["cpis"]) {
            const int id = entry["id"].asInt();
            ASSERT_EQ(want.best.count(id), 1u) << "unknown check point " << id;
            EXPECT_EQ(entry["score"].asInt(), want.best.at(id)) << "best score of " << id;
            EXPECT_EQ(entry["isOpened"].asBool(), want.opened.at(id)) << "opened " << id;
            ++entries;
        }
        EXPECT_EQ(entries, kTop * static_cast<int>(gameTable().size()));
    }
};

TEST_F(ProgressionTest, TheBotsPlayTheWholeProgressionFromAnEmptyStore) {
    boot();
    srand48(16);
    Campaign campaign(kReaction);
    const std::vector<CampaignRound> order = progression();
    size_t nextRound = 0;
    size_t nextNotice = 0;
    int replays = 0;
    bool finished = false;
    Expected want;
    std::string stuck;

    campaign.setListener([&](const CampaignEvent& event) {
        std::ostringstream when;
        when << "game " << event.round.game << " at level " << event.round.level;
        switch (event.kind) {
            case CampaignEvent::Kind::ROUND_OVER: {
                ASSERT_LT(nextRound, order.size()) << "a round after the last one: " << when.str();
                EXPECT_EQ(event.round.game, order[nextRound].game) << "round " << nextRound;
                EXPECT_EQ(event.round.level, order[nextRound].level) << "round " << nextRound;
                if (event.won) {
                    want.win(event.round, event.score, event.coins);
                    ++nextRound;
                } else {
                    ++replays;
                }
                expectRecord(want, when.str() + (event.won ? " won" : " lost"));
                break;
            }
            case CampaignEvent::Kind::NOTICE: {
                ASSERT_LT(nextNotice, want.notices.size()) << "unexpected notice: " << event.text;
                EXPECT_EQ(event.text, want.notices[nextNotice]) << "notice " << nextNotice;
                ++nextNotice;
                // Shown is saved: the flag that brought it is cleared in the file.
                if (event.text == Lang::r_l_open_chistmas) {
                    want.stageOpenedNotice = false;
                    if (want.stageAddedState == 3) want.stageAddedState = 2;
                } else if (event.text != Lang::r_l_revalue) {
                    want.passHint = false;
                    if (event.text == std::string(Lang::r_l_pass_level_hint[4])) want.passAll = false;
                }
                expectRecord(want, "notice " + event.text);
                const Json::Value info = recordInFile()["gameInfo"];
                if (event.text == Lang::r_l_revalue) {
                    EXPECT_TRUE(want.level == 2 ? info["isShowedFirst"].asBool()
                                                : info["isShowedSecond"].asBool());
                }
                break;
            }
            case CampaignEvent::Kind::FINISHED:
                finished = true;
                break;
            case CampaignEvent::Kind::STUCK:
                stuck = event.text;
                break;
        }
    });
    for (float t = 0; t < kLimitSeconds && !campaign.isDone(); t += 0.02f) {
        campaign.step();
        runFrames(1);
    }
    ASSERT_TRUE(stuck.empty()) << stuck;
    ASSERT_TRUE(finished) << "the campaign did not finish; rounds won: " << nextRound;
    EXPECT_EQ(nextRound, order.size());
    EXPECT_EQ(nextNotice, want.notices.size()) << "notices missing";
    EXPECT_EQ(want.notices.size(), 9u);
    // Every check point has been won: all opened, each with a best score.
    for (const auto& [id, score] : want.best) {
        EXPECT_GT(score, 0) << id;
        EXPECT_TRUE(want.opened.at(id)) << id;
    }
    expectRecord(want, "at the end");

    // Encores at the top level of a game scored by its time whose campaign round made more than the
    // lowest score, each begun 10 s short of that score's band without a touch, until one is won slower than
    // the campaign's round: its lower score must leave the best one standing. Every encore's record is
    // checked (a loss changes nothing, a win pays its coins).
    // Games that must be won fast (many throws) may have no slower win: the next candidate is tried.
    std::vector<const GameDef*> candidates;
    for (const GameDef& game : gameTable())
        if (game.levelSource == LEVEL_GAME && game.scoreBands.fast > 10 &&
            want.best.at(key(kTop, game.id)) > 100)
            candidates.push_back(&game);
    std::map<int, int> bestOfCampaign;
    for (const GameDef* candidate : candidates)
        bestOfCampaign[candidate->id] = want.best.at(key(kTop, candidate->id));
    ASSERT_FALSE(candidates.empty()) << "no game scored by its time made the top score at the top level";
    bool lowerWin = false;
    for (const GameDef* encoreGame : candidates)
        for (int encore = 0; encore < 5 && !lowerWin; ++encore) {
            const int encoreId = encoreGame->id;
            const int best = want.best.at(key(kTop, encoreId));
            SCOPED_TRACE("encore " + std::to_string(encore) + " of game " + std::to_string(encoreId));
            ASSERT_EQ(sceneLayerType(), "GameSelector");
            const CheckPoint* tile = nullptr;
            for (CheckPoint* each : findAll<CheckPoint>())
                if (each->getCheckPointId() == encoreId) tile = each;
            ASSERT_NE(tile, nullptr);
            const zen::Vec2 point = tile->convertToWorldSpaceAR(zen::Vec2());
            tap(point.x, point.y);
            settle();
            // 10 s short of the band the best score was made in
            const int edge = best == 300 ? encoreGame->scoreBands.fast : encoreGame->scoreBands.slow;
            runSeconds(static_cast<float>(edge - 10));
            AutoPlay bot(kReaction);
            BaseGame* game = nullptr;
            for (float t = 0; t < 300; t += 0.02f) {
                game = find<BaseGame>();
                if (game && game->isEndDiagShown()) break;
                AutoPlay::deliver(bot.touchesFor(zen::Director::shared().getRunningScene()));
                runFrames(1);
            }
            ASSERT_TRUE(game && game->isEndDiagShown()) << sceneLayerType();
            if (game->isWon()) {
                lowerWin = game->getRoundScore() < best;
                want.win({encoreId, kTop}, game->getRoundScore(), game->getCoinCount());
            }
            expectRecord(want, game->isWon() ? "encore won" : "encore lost");
            // Back to the selector from either dialog.
            runSeconds(0.5f);
            zen::Node* dialog = game->isWon() ? game->getAddUpDiag() : game->getFailDiag();
            const char* frame = game->isWon() ? "selector/back_01.png" : "gameui/selector_01.png";
            zen::Node* button = nullptr;
            for (zen::Node* child : dialog->getChildren())
                if (auto* each = dynamic_cast<zen::Sprite*>(child))
                    if (each->getFrameName() == frame) button = each;
            ASSERT_NE(button, nullptr) << frame;
            const zen::Vec2 at = button->convertToWorldSpaceAR(zen::Vec2());
            tap(at.x, at.y);
            settle();
            runSeconds(1);
        }
    EXPECT_TRUE(lowerWin) << "no encore was won with a score below the best";
    for (const GameDef* encoreGame : candidates)
        EXPECT_EQ(want.best.at(key(kTop, encoreGame->id)), bestOfCampaign.at(encoreGame->id));
    RecordProperty("replays", replays);
}

// A round the player lets go by (no touch at all) is lost: it is retried from the fail dialog, the loss
// changes nothing in the save, and the win that follows is credited once; a pause on the way is
// taken on again.
TEST_F(ProgressionTest, ALostRoundIsPlayedAgainUntilItIsWon) {
    prepareRecord({[](GameInfo& info) {
                       info.setColorTwoLevel(1);
                       info.getCheckPointInfo(1, 7)->isShouldHint = false;
                   },
                   records::gold(40)});
    boot();
    srand48(3);
    Campaign campaign(kReaction);
    Expected want;
    want.stages[LEVEL_COLOR_TWO_STAGE] = 1;
    want.gold = 40;
    int losses = 0;
    bool won = false;
    bool pausedOnce = false;
    int playFrames = 0;
    campaign.setListener([&](const CampaignEvent& event) {
        if (event.kind != CampaignEvent::Kind::ROUND_OVER) return;
        EXPECT_EQ(event.round.game, 7);
        EXPECT_EQ(event.round.level, 1);
        EXPECT_EQ(event.attempt, losses + 1);
        if (event.won) {
            want.win(event.round, event.score, event.coins);
            won = true;
        } else {
            ++losses;
        }
        expectRecord(want, event.won ? "won" : "lost");
    });
    for (float t = 0; t < 3600 && !won && !campaign.isDone(); t += 0.02f) {
        const std::vector<BotTouch> touches = campaign.touchesFor(zen::Director::shared().getRunningScene());
        BaseGame* game = find<BaseGame>();
        const bool idle = losses < 2 && game && !game->isOver();
        if (!idle) AutoPlay::deliver(touches);
        // In the round that is won, a finger lands on the pause button: the campaign goes on from the dialog.
        if (!idle && !pausedOnce && game && game->isPlaying() && ++playFrames == 150) {
            pausedOnce = true;
            const zen::Vec2 point =
                game->getChildByTag(BaseGame::PAUSE_BTN_TAG)->convertToWorldSpaceAR(zen::Vec2());
            down(7, point.x, point.y);
            runFrames(1);
            up(7, point.x, point.y);
            ASSERT_TRUE(game->isPaused());
        }
        runFrames(1);
    }
    ASSERT_TRUE(won);
    EXPECT_TRUE(pausedOnce);
    EXPECT_EQ(losses, 2);
    EXPECT_EQ(campaign.getRoundsLost(), 2);
    EXPECT_EQ(campaign.getRoundsPlayed(), 3);
}

}  // namespace
