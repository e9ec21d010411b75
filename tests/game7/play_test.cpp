// Game 7 in play: the stage as built, the targets, taps on the circles, hits, protection, the turn of a
// hand on the hero, and what stays in the scene.
#include <gtest/gtest.h>

#include <cmath>

#include "common/CountDown.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "game7/game7_test.h"
#include "support/case_names.h"
#include "view/data/MagicInfo.h"

namespace {

// What the target's hearts say where they are drawn: on the stage, over the target's head.
std::string lifeShown(Target* target) {
    zen::Label* label = target->getLifeLabel();
    // A label that is missing or not on the running stage reads as an empty string, so the
    // caller's comparison fails instead of crashing on a null label.
    if (!label || !label->isRunning()) return "";
    const zen::Vec2 at = label->convertToWorldSpaceAR(zen::Vec2());
    const zen::Sprite* body = target->getBody();
    const zen::Vec2 head = body->convertToWorldSpace(zen::Vec2(body->getContentSize().width / 2, 0));
    // Only the horizontal distance counts: a label more than one unit to the side of the body's
    // middle reads as empty, while its height over the head is not checked.
    return std::fabs(at.x - head.x) < 1.0f ? label->getString() : "";
}

TEST_F(Game7Test, LaysOutTheStage) {
    GameView7* view = startGame7(1);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_EQ(view->getCountDown()->getTimeLeft(), 80);
    EXPECT_EQ(lifeShown(view->getHero()), "10");
    EXPECT_EQ(lifeShown(view->getPinkGirl()), "15");
    EXPECT_EQ(lifeShown(view->getBlackGirl()), "15");
    EXPECT_FLOAT_EQ(view->getHero()->getScale(), 0.7343f);
    EXPECT_FLOAT_EQ(view->getPinkGirl()->getScale(), 1.0f);
    EXPECT_EQ(view->getHero()->getPosition(), zen::Vec2(240, 165));
    EXPECT_EQ(view->getPinkGirl()->getPosition(), zen::Vec2(150, 165));
    EXPECT_EQ(view->getBlackGirl()->getPosition(), zen::Vec2(330, 165));
    const float xs[] = {100, 240, 380};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(view->getSpot(i)->getPositionX(), xs[i]);
        EXPECT_NE(view->getSpot(i)->getItemInHand(), nullptr);
    }
    // Hand 0 at x 100 aims at the girl at x 150 and hand 1 aims at the hero straight ahead at x
    // 240. Later tests rely on this pairing when they pick a hand by its index.
    EXPECT_EQ(view->getSpot(0)->getTarget(), view->getPinkGirl());
    EXPECT_EQ(view->getSpot(1)->getTarget(), view->getHero());
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
}

TEST_F(Game7Test, TargetsStepBetweenDepthsAndKeepTheirLife) {
    GameView7* view = startGame7(1);
    // The scene's own timer has to stop first, or it could step the hero between the calls below
    // and the recorded depths would no longer come from nextLevel alone.
    holdStill();
    Target* hero = view->getHero();
    std::vector<int> depths;
    for (int i = 0; i < 6; ++i) {
        hero->nextLevel();
        depths.push_back(hero->getLevel());
        // Each step gets time to finish before the next one starts. The exact position and scale
        // checked after the loop depend on the last wait.
        runSeconds(0.55f);
    }
    // The walk turns round at 0 and at 2 instead of wrapping. Six steps therefore end at depth 0,
    // which is where y 195 and scale 0.5 belong.
    EXPECT_EQ(depths, (std::vector<int>{1, 0, 1, 2, 1, 0}));
    EXPECT_EQ(hero->getPosition(), zen::Vec2(240, 195));
    EXPECT_FLOAT_EQ(hero->getScale(), 0.5f);

    Target* pink = view->getPinkGirl();
    // She starts with 15, so this leaves 2. Taking 3 more must stop at 0 and not go on to -1.
    pink->reduceLife(13);
    EXPECT_EQ(pink->reduceLife(3), 0);
    EXPECT_TRUE(pink->isDead());
    EXPECT_EQ(lifeShown(pink), "0");
    // Asking for protection on a dead target has no effect.
    pink->dowudi();
    EXPECT_FALSE(pink->isUnAttackable());
}

TEST_F(Game7Test, InvincibilityGivenAgainLastsItsFullTime) {
    GameView7* view = startGame7(1);
    Target* hero = view->getHero();
    hero->dowudi();
    runSeconds(4);
    // The second call comes 4 s into the first. The target is still protected at 8 s and free at
    // 9.2 s, so one protection lasts between 4 and 5.2 s. Had the first one's end still been
    // pending, it would have cleared the state before the check at 8 s.
    hero->dowudi();
    runSeconds(4);
    EXPECT_TRUE(hero->isUnAttackable());
    EXPECT_TRUE(hero->getAura()->isVisible() || hero->getAura()->getOpacity() > 0);
    runSeconds(1.2f);
    EXPECT_FALSE(hero->isUnAttackable());
    EXPECT_FALSE(hero->getAura()->isVisible());
}

TEST_F(Game7Test, ATapInsideALitCircleBurstsTheItemAndACoinCounts) {
    GameView7* view = startGame7(1);
    holdStill();
    // The extra reference keeps the coin alive after it leaves the hand's list and the scene,
    // because its circle and its parent are still read then.
    zen::Retained<MagicThrown> coin(throwFrom(1, MagicThrown::TYPE_COIN));
    ASSERT_TRUE(coin);
    // Before its circle is lit the item cannot be tapped.
    runFrames(3);
    ASSERT_FALSE(coin->isShowHint());
    tapItem(coin);
    EXPECT_TRUE(view->getSpot(1)->getThrownList()->contains(coin));
    ASSERT_TRUE(runUntilLit(coin));
    tapItem(coin);
    EXPECT_FALSE(view->getSpot(1)->getThrownList()->contains(coin));
    EXPECT_EQ(view->getCoinCount(), 1);
    EXPECT_EQ(coin->getCircle()->getFrameName(), "ring_clicked.png");
    // Once the burst is over the item leaves the scene.
    runSeconds(0.6f);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(view->getHero()->getLife(), 10);
}

TEST_F(Game7Test, OneTapBurstsEveryItemWhoseCircleHoldsIt) {
    GameView7* view = startGame7(1);
    holdStill();
    MagicThrown* first = throwFrom(1, MagicThrown::TYPE_CHICK);
    // Both items leave the same hand with no frame between them, so they fly close together and a
    // tap at the first one's position lies in both circles.
    MagicThrown* second = throwFrom(1, MagicThrown::TYPE_SLIPPER);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(runUntilLit(first));
    ASSERT_TRUE(second->isShowHint());
    tapItem(first);
    EXPECT_TRUE(view->getSpot(1)->getThrownList()->empty());
}

struct HitCase {
    const char* name;
    int type;
    int lifeAfter;  // of the hero, from 10
};

void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.name;
}

class HitTest : public Game7Test, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, AnUntappedItemTakesItsAttackFromItsTarget) {
    const HitCase& c = GetParam();
    GameView7* view = startGame7(1);
    holdStill();
    zen::Retained<MagicThrown> item(throwFrom(1, c.type));
    ASSERT_TRUE(item);
    // Long enough for the whole flight and the hit with nobody tapping. The life lost is the
    // item's attack, for example 10 - 4 = 6 for the bottle.
    runSeconds(1.6f);
    EXPECT_EQ(view->getHero()->getLife(), c.lifeAfter);
    EXPECT_TRUE(view->getSpot(1)->getThrownList()->empty());
    runSeconds(0.5f);
    // Broken and dropped, the item has left the scene.
    EXPECT_EQ(item->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Items, HitTest,
                         ::testing::Values(HitCase{"Chick", MagicThrown::TYPE_CHICK, 9},
                                           HitCase{"Slipper", MagicThrown::TYPE_SLIPPER, 8},
                                           HitCase{"Brick", MagicThrown::TYPE_BRICK, 7},
                                           HitCase{"Bottle", MagicThrown::TYPE_BOTTLE, 6},
                                           HitCase{"CoinNeverHurts", MagicThrown::TYPE_COIN, 10}),
                         CaseName());

TEST_F(Game7Test, AProtectedTargetLetsItemsPassBehind) {
    GameView7* view = startGame7(1);
    holdStill();
    view->getHero()->dowudi();
    MagicThrown* item = throwFrom(1, MagicThrown::TYPE_BRICK);
    ASSERT_TRUE(runUntil([&] { return item->isPassed(); }, 2));
    // The negative order draws the item behind the hero once it has gone past him, and from then
    // on it takes no life.
    EXPECT_EQ(item->getZOrder(), -1);
    runSeconds(1.5f);
    EXPECT_EQ(view->getHero()->getLife(), 10);
}

TEST_F(Game7Test, AnItemThatHasPassedDoesNotHideALaterOne) {
    GameView7* view = startGame7(1);
    holdStill();
    // A coin first: it passes behind the hero and is still in the air when the chick arrives.
    MagicThrown* coin = throwFrom(1, MagicThrown::TYPE_COIN);
    runSeconds(0.3f);
    MagicThrown* chick = throwFrom(1, MagicThrown::TYPE_CHICK);
    ASSERT_TRUE(runUntil([&] { return coin->isPassed(); }, 2));
    EXPECT_TRUE(view->getSpot(1)->getThrownList()->contains(chick));
    ASSERT_TRUE(runUntil([&] { return chick->isShowHint(); }, 2));
    runSeconds(1.5f);
    // Exactly one point is gone: the coin took nothing, and the chick behind it still found its
    // target although the coin was in the same list.
    EXPECT_EQ(view->getHero()->getLife(), 9);
}

TEST_F(Game7Test, AGirlWhoDiesLeavesHerHandTurnsOnTheHeroAndItemsAlreadyThrownHurtNobody) {
    GameView7* view = startGame7(1);
    holdStill();
    Target* pink = view->getPinkGirl();
    // This leaves her 1 of 15, so the chick's attack of 1 is enough to kill her.
    pink->reduceLife(14);
    MagicThrown* killing = throwFrom(0, MagicThrown::TYPE_CHICK);
    // The gap keeps the brick in the air when the chick lands, so it is a throw whose target dies
    // during its flight.
    runSeconds(0.25f);
    zen::Retained<MagicThrown> late(throwFrom(0, MagicThrown::TYPE_BRICK));
    ASSERT_TRUE(runUntil([&] { return view->getPinkGirl() == nullptr; }, 2));
    EXPECT_FALSE(view->getSpot(0)->getThrownList()->contains(killing));
    EXPECT_EQ(view->getGirlsGone(), 1);
    EXPECT_EQ(view->getSpot(0)->getTarget(), view->getHero());
    EXPECT_EQ(view->getSpot(0)->getBaseType(), 1);
    EXPECT_FLOAT_EQ(view->getSpot(0)->getThreshold(0), 0.88f);
    // The brick thrown at her flies on to where she stood and drops.
    runSeconds(2);
    EXPECT_EQ(late->getParent(), nullptr);
    EXPECT_EQ(view->getHero()->getLife(), 10);
    // She blinks away; new throws from her hand go across to the hero.
    EXPECT_EQ(pink->getParent(), nullptr);
    MagicThrown* turned = throwFrom(0, MagicThrown::TYPE_CHICK);
    runSeconds(0.1f);
    EXPECT_GT(turned->getPositionX(), 100);
    runSeconds(1.6f);
    // Only the chick's single point is missing. The brick's 3 would have left 6.
    EXPECT_EQ(view->getHero()->getLife(), 9);
}

}  // namespace
