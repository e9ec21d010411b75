// What answers the player on top of the rules: a coin flying to the HUD's counter, the tally counting
// its numbers over labels that say them at once, the charge ring following the power, a held hero
// drawn lifted, and the short effects of play. None of it changes what the rules count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Burst.h"
#include "common/ChargeRing.h"
#include "common/CoinFlight.h"
#include "common/ProgressBar.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "gamebase/game_scene_test.h"
#include "view/ShopView.h"
#include "view/data/CheckPointInfo.h"
#include "view/game/GameView.h"
#include "view/game/GameView2.h"
#include "view/game/GameView6.h"
#include "view/game/ZIB.h"

namespace {

// Builds a record edit that marks the hint as already shown for levels 1 to 5 of one game, so the
// round starts without it. Levels with no check point entry are skipped.
RecordEdit hintSeen(int game) {
    return [game](GameInfo& info) {
        for (int level = 1; level <= 5; ++level)
            if (CheckPointInfo* entry = info.getCheckPointInfo(level, game)) entry->isShouldHint = false;
    };
}

class FeedbackTest : public GameSceneTest {
  protected:
    // Opens the game's scene and returns its view. A failed start is only recorded by EXPECT_TRUE
    // and does not stop the test, so callers check the result for null before using it.
    template <class View>
    View* startGame(int game) {
        // The record has to be written before boot() for the game to start with these hint flags.
        prepareRecord({hintSeen(game)});
        boot();
        EXPECT_TRUE(startAt("game" + std::to_string(game)));
        settle();
        runSeconds(0.5f);
        return find<View>();
    }

    /// The sprites of the game's layer itself showing that frame (not the HUD's icons).
    std::vector<zen::Sprite*> showing(const std::string& frame) const {
        std::vector<zen::Sprite*> found;
        for (zen::Sprite* sprite : findAll<zen::Sprite>())
            if (sprite->getFrameName() == frame && dynamic_cast<BaseGame*>(sprite->getParent()))
                found.push_back(sprite);
        return found;
    }

    // Looks through the whole list of played effects, so it tells that the effect was played, but
    // not when or how often.
    bool played(const std::string& effect) {
        for (const std::string& name : audio().getPlayedEffects())
            if (name == effect) return true;
        return false;
    }
};

TEST_F(FeedbackTest, APickedCoinCountsAtOnceAndTheCounterSaysItWhenTheCoinArrives) {
    GameView* game = startGame<GameView>(1);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getCoinLabel(), nullptr);
    zen::Sprite* coin = zen::Sprite::createWithFrameName("gold/gold_01.png");
    coin->setPosition(100, 100);
    game->addChild(coin);

    game->addCoinCount(coin);
    EXPECT_EQ(game->getCoinCount(), 1);
    // The count is already 1 while the label still says 0: the label lags behind by the length of
    // the flight.
    EXPECT_EQ(game->getCoinLabel()->getString(), "0");
    EXPECT_EQ(showing(coinflight::FRAME).size(), 1u);
    EXPECT_TRUE(played("snd/coin.mp3"));

    // The extra 0.1 seconds carry the clock past the landing, when the label catches up and the
    // flying sprite is gone.
    runSeconds(coinflight::SECONDS + 0.1f);
    EXPECT_EQ(game->getCoinLabel()->getString(), "1");
    EXPECT_TRUE(showing(coinflight::FRAME).empty());

    // Once the round is over a coin neither counts nor flies.
    game->endRound(false);
    game->addCoinCount(coin);
    EXPECT_EQ(game->getCoinCount(), 1);
    EXPECT_TRUE(showing(coinflight::FRAME).empty());
}

TEST_F(FeedbackTest, TheTallySaysItsNumbersAtOnceWhileTwinsCountThemUp) {
    GameView* game = startGame<GameView>(1);
    ASSERT_NE(game, nullptr);
    // The third number is the gold: the label with tag 3 is expected to contain the 7.
    game->showAddUpDiag(12, 340, 7);
    auto* gold = static_cast<zen::Label*>(game->getAddUpDiag()->getChildByTag(3));
    ASSERT_NE(gold, nullptr);
    const std::string said = gold->getString();
    EXPECT_NE(said.find('7'), std::string::npos);

    // Halfway through the gold line's count its twin shows a smaller number over the clear label.
    runSeconds(0.3f + 0.7f + 0.3f);
    EXPECT_EQ(gold->getString(), said);
    // The real label holds the final text but is fully transparent, so the player sees only the
    // twin's running number.
    EXPECT_EQ(gold->getOpacity(), 0);
    ASSERT_EQ(gold->getChildrenCount() > 0, true);
    bool counting = false;
    for (zen::Node* child : gold->getChildren())
        if (auto* twin = dynamic_cast<zen::Label*>(child)) counting = twin->getString() != said;
    EXPECT_TRUE(counting);
    EXPECT_FALSE(findAll<Burst>().empty());

    // By now 3.3 seconds have passed since the dialog was shown. The count is over, the twin is
    // gone and the real label is opaque again.
    runSeconds(2.0f);
    EXPECT_EQ(gold->getString(), said);
    EXPECT_EQ(gold->getOpacity(), 255);
    for (zen::Node* child : gold->getChildren()) EXPECT_EQ(dynamic_cast<zen::Label*>(child), nullptr);
}

TEST_F(FeedbackTest, TheChargeRingFollowsThePowerAndEmptiesWithIt) {
    GameView2* game = startGame<GameView2>(2);
    ASSERT_NE(game, nullptr);
    ChargeRing* ring = find<ChargeRing>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->getPower(), 0);

    down(1, 240, 200);
    runSeconds(0.3f);
    const ProgressBar* power = game->getPower();
    // Without some charge the comparison below would pass trivially with 0 on both sides.
    ASSERT_GT(power->getProgress(), 0);
    // The ring takes the bar's share of its maximum, from 0 to 1. A bar at 30 of 100, for example,
    // means 0.3, and the cast keeps the fraction in the division.
    EXPECT_FLOAT_EQ(ring->getPower(), static_cast<float>(power->getProgress()) / power->getMaxProgress());
    EXPECT_TRUE(ring->isVisible());

    up(1, 240, 200);
    EXPECT_TRUE(played("snd/throw.mp3"));
    // Gives the throw time to finish, after which the bar and the ring must both be back at 0.
    runSeconds(1.5f);
    EXPECT_EQ(power->getProgress(), 0);
    EXPECT_FLOAT_EQ(ring->getPower(), 0);
}

TEST_F(FeedbackTest, AHeldHeroIsDrawnLiftedWhereHeStandsUntilLetGo) {
    GameView6* game = startGame<GameView6>(6);
    ASSERT_NE(game, nullptr);
    runSeconds(4.0f);
    ZIB* hero = nullptr;
    // Heroes may overlap, so the living one with the highest z order is chosen as the likeliest to
    // get the touch.
    for (ZIB* zib : findAll<ZIB>())
        if (!zib->isDead() && (!hero || zib->getZOrder() > hero->getZOrder())) hero = zib;
    ASSERT_NE(hero, nullptr);
    // The touch aims at the middle of the hero's content box, converted to screen coordinates.
    const zen::Vec2 at = hero->convertToWorldSpace(
        zen::Vec2(hero->getContentSize().width / 2, hero->getContentSize().height / 2));
    down(1, at.x, at.y);
    runFrames(3);
    // The lifted hero is searched for afresh, because the touch may have picked up another one
    // than the hero aimed at.
    ZIB* held = nullptr;
    for (ZIB* zib : findAll<ZIB>())
        if (zib->isLifted()) held = zib;
    ASSERT_NE(held, nullptr);
    // Lifted is a look: the hero is where the finger holds him.
    const zen::Vec2 place = held->getPosition();
    up(1, at.x, at.y);
    runFrames(3);
    EXPECT_FALSE(held->isLifted());
    // The position taken while he was held must survive the release, so ending the lifted look may
    // not shift him.
    EXPECT_EQ(held->getPosition(), place);
}

TEST_F(FeedbackTest, TheShopsGoldSaysTheNewSumAtOnceAndCountsToItWithAClick) {
    prepareRecord({records::gold(20)});
    boot();
    ASSERT_TRUE(startAt("shop"));
    settle();
    auto* gold = dynamic_cast<zen::Label*>(find<ShopView>()->getChildByTag(22));
    ASSERT_NE(gold, nullptr);
    Button* freeGold = dynamic_cast<Button*>(find<ShopView>()->getChildByTag(23));
    ASSERT_NE(freeGold, nullptr);
    tapNode(freeGold);
    runFrames(3);
    // The record starts with 20 gold and the free gold button adds 5, so the label says 25 within
    // three frames, while the twin is still counting.
    EXPECT_EQ(gold->getString(), "25");
    EXPECT_TRUE(played("snd/button.mp3"));
    bool twin = false;
    for (zen::Node* child : gold->getChildren()) twin = twin || dynamic_cast<zen::Label*>(child);
    EXPECT_TRUE(twin);
    runSeconds(1.0f);
    EXPECT_EQ(gold->getString(), "25");
    EXPECT_EQ(gold->getOpacity(), 255);
    // Once the count is done nothing may stay attached to the label, neither the twin nor any
    // other node.
    EXPECT_EQ(gold->getChildrenCount(), 0u);
}

}  // namespace
