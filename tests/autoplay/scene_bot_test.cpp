// The bot base: a bot sees what is drawn only a reaction time late, and its gestures are paced and
// take real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "autoplay/AutoPlay.h"
#include "autoplay/SceneBot.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "support/engine_harness.h"

namespace {

// Drives small bots frame by frame against a scene holding one picture and checks when, where and
// with which fingers they touch. Calling touchesFor makes a bot take in a sight through perceive
// and pick a gesture through decide. Many tests go through play, which stamps the resulting
// touches with game time, hands them to the engine and runs one frame of 0.02 s. The picture
// starts hidden, so a test chooses the moment at which there is something to react to.
const char* const kPicture = "game/gameBg_1.png";

// Taps as soon as it sees the picture; or, eager, asks for a gesture every time it may.
class ProbeBot : public SceneBot {
  public:
    bool eager = false;
    Gesture gesture = Gesture::tap(zen::Vec2(10, 10));
    // Negative until the picture is first seen and never reset, so from then on decide asks for
    // the gesture every time.
    double firstSeenAt = -1;
    int newScenes = 0;

    bool canPlay(zen::Scene*) const override { return true; }

  protected:
    void perceive(const Sight& sight) override {
        if (firstSeenAt < 0 && sight.showsFile(kPicture)) firstSeenAt = sight.time;
    }
    Gesture decide() override { return eager || firstSeenAt >= 0 ? gesture : Gesture(); }
    void onNewScene() override { ++newScenes; }
};

class SceneBotTest : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        zen::Scene* scene = zen::Scene::create();
        picture = zen::Sprite::createWithFile(kPicture);
        ASSERT_NE(picture, nullptr);
        picture->setVisible(false);
        scene->addChild(picture);
        zen::Director::shared().replaceScene(scene);
        runFrames(2);
    }
    /// Runs frames, the bot's touches delivered before each; returns each touch with its game time.
    std::vector<std::pair<double, BotTouch>> play(ProbeBot& bot, int frames) {
        std::vector<std::pair<double, BotTouch>> touches;
        for (int i = 0; i < frames; ++i) {
            // The bot is asked in each frame, even if nothing comes of it, so its view of the
            // scene keeps up with the game clock.
            const std::vector<BotTouch> now = bot.touchesFor(runningScene());
            for (const BotTouch& touch : now)
                touches.push_back({zen::Director::shared().getTotalTime(), touch});
            AutoPlay::deliver(now);
            runFrames(1);
        }
        return touches;
    }
    zen::Sprite* picture = nullptr;
};

class ReactionTest : public SceneBotTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReactionTest, NothingIsTouchedBeforeTheReactionTimeHasPassed) {
    const float reaction = GetParam();
    ProbeBot bot;
    bot.setReactionTime(reaction);
    // Without the player's spread the reaction is exactly the one set.
    bot.setSkill(PlayerModel::EXACT);
    play(bot, 10);
    const double shownAt = zen::Director::shared().getTotalTime();
    picture->setVisible(true);
    runFrames(1);
    const std::vector<std::pair<double, BotTouch>> touches = play(bot, 60);
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches.front().second.phase, zen::TouchPhase::BEGAN);
    // Drawn in the frame after it was shown; acted on a reaction time later, not a frame sooner.
    EXPECT_GE(touches.front().first, shownAt + reaction + 0.02 - 1e-6);
    // One more frame is allowed, since a touch can only fall on a frame. With 0.25 s the picture
    // is first seen at 0.02, the reaction is over at 0.27 and the next frame is at 0.28, inside
    // the window from 0.27 to 0.29.
    EXPECT_LE(touches.front().first, shownAt + reaction + 0.02 + 0.02 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Reactions, ReactionTest, ::testing::Values(0.0f, 0.15f, 0.25f, 0.6f));

// Taps once each time the picture comes into sight.
class BlinkBot : public SceneBot {
  public:
    bool canPlay(zen::Scene*) const override { return true; }

  protected:
    void perceive(const Sight& sight) override {
        shown = sight.showsFile(kPicture);
        // The tap is armed again only when the bot has seen the picture gone, which gives one tap
        // for each appearance however long it lasts.
        if (!shown) tapped = false;
    }
    Gesture decide() override {
        if (!shown || tapped) return Gesture();
        tapped = true;
        return Gesture::tap(zen::Vec2(240, 160));
    }

  private:
    bool shown = false, tapped = false;
};

// A person's reactions vary from one to the next, but a run with the same seed plays the same again.
TEST_F(SceneBotTest, ReactionsVaryAndTheSameSeedRepeatsThem) {
    const auto reactions = [this](long seed) {
        // Seeding comes before the bot is made, so that its draws start from the same state in
        // both runs with seed 11.
        srand48(seed);
        BlinkBot bot;
        bot.setReactionTime(0.25f);
        std::vector<double> delays;
        for (int blink = 0; blink < 12; ++blink) {
            picture->setVisible(false);
            // These 0.8 s out of sight give the bot, which sees everything late, time to notice
            // the gap and arm its tap again.
            for (int i = 0; i < 40; ++i) {
                AutoPlay::deliver(bot.touchesFor(runningScene()));
                runFrames(1);
            }
            picture->setVisible(true);
            const double shownAt = zen::Director::shared().getTotalTime();
            for (int i = 0; i < 60; ++i) {
                bool down = false;
                for (const BotTouch& touch : bot.touchesFor(runningScene()))
                    down = down || touch.phase == zen::TouchPhase::BEGAN;
                if (down) {
                    // The delay ends when the finger goes down. A blink without a touch in 1.2 s
                    // adds nothing to the list, and the count of 12 below would then fail.
                    delays.push_back(zen::Director::shared().getTotalTime() - shownAt);
                    break;
                }
                runFrames(1);
            }
        }
        return delays;
    };
    const std::vector<double> once = reactions(11), again = reactions(11), other = reactions(12);
    ASSERT_EQ(once.size(), 12u);
    EXPECT_EQ(once, again);
    EXPECT_NE(once, other);
    // Delays come in steps of 0.02 s, so a constant reaction could vary by one frame at most; a
    // spread above 0.03 takes at least two.
    EXPECT_GT(*std::max_element(once.begin(), once.end()),
              *std::min_element(once.begin(), once.end()) + 0.03);
    // Nobody reacts quicker than the quickest a person can.
    for (double delay : once) EXPECT_GE(delay, PlayerModel::QUICKEST_REACTION - 1e-6);
}

TEST_F(SceneBotTest, GesturesStartAtLeastAGapApartAndTakeTheirTime) {
    ProbeBot bot;
    bot.eager = true;
    bot.gesture = Gesture::swipe(zen::Vec2(100, 100), zen::Vec2(200, 100), 0.06f);
    const std::vector<std::pair<double, BotTouch>> touches = play(bot, 50);
    std::vector<double> downs, ups;
    for (const auto& [time, touch] : touches) {
        if (touch.phase == zen::TouchPhase::BEGAN) downs.push_back(time);
        if (touch.phase == zen::TouchPhase::ENDED) {
            ups.push_back(time);
            EXPECT_EQ(touch.point, zen::Vec2(200, 100));
        }
    }
    ASSERT_GE(downs.size(), 5u);
    ASSERT_EQ(ups.size(), downs.size());
    // Pairing downs and ups by index relies on each swipe ending before the next starts. A swipe
    // of 0.06 s lasts three frames.
    for (size_t i = 0; i < downs.size(); ++i) {
        EXPECT_NEAR(ups[i] - downs[i], 0.06, 1e-6);
        if (i > 0) {
            EXPECT_GE(downs[i] - downs[i - 1], SceneBot::GESTURE_GAP - 1e-6);
        }
    }
}

TEST_F(SceneBotTest, NoFingerGoesDownOnThePauseOrSkillButtons) {
    zen::FrameCache::shared().loadSheet("game/ui3.plist");
    zen::Sprite* pause = zen::Sprite::createWithFrameName("gameui/pause_01.png");
    ASSERT_NE(pause, nullptr);
    pause->setPosition(40, 40);
    runningScene()->addChild(pause);
    ProbeBot bot;
    bot.eager = true;
    bot.gesture = Gesture::tap(zen::Vec2(42, 38));
    EXPECT_TRUE(play(bot, 20).empty());
    // The same bot now taps away from the button, which shows that the silence before came from
    // the place and not from a bot that stays idle.
    bot.gesture = Gesture::tap(zen::Vec2(240, 160));
    EXPECT_FALSE(play(bot, 20).empty());
}

TEST_F(SceneBotTest, AThreeFingerGestureUsesThreeFingersAtOnce) {
    ProbeBot bot;
    bot.eager = true;
    bot.gesture =
        Gesture::together({Gesture::drag({{50, 50}, {100, 50}, {100, 100}}, 0.2f),
                           Gesture::hold(zen::Vec2(300, 200), 0.1f), Gesture::tap(zen::Vec2(400, 40))});
    // Eleven frames cover 0 to 0.2 s, exactly the longest part of the gesture. A longer run could
    // let the eager bot begin again and add events behind the ones checked below.
    const std::vector<std::pair<double, BotTouch>> touches = play(bot, 11);
    std::map<int, std::vector<std::pair<double, BotTouch>>> byFinger;
    for (const auto& entry : touches) byFinger[entry.second.id].push_back(entry);
    ASSERT_EQ(byFinger.size(), 3u);
    for (auto& [id, events] : byFinger) {
        EXPECT_EQ(events.front().second.phase, zen::TouchPhase::BEGAN) << id;
        EXPECT_EQ(events.front().first, touches.front().first) << id;
        EXPECT_EQ(events.back().second.phase, zen::TouchPhase::ENDED) << id;
    }
    // Fingers are numbered in the order the parts were given to together: the drag gets
    // FIRST_FINGER, the hold the next and the tap the one after.
    const auto& drag = byFinger[SceneBot::FIRST_FINGER];
    EXPECT_NEAR(drag.back().first - drag.front().first, 0.2, 1e-6);
    // Both legs are 50 long, so the path of 100 takes ten frames at 10 a frame: event 0 is the
    // touch down, event 5 comes after 50 and event 10 lifts the finger.
    EXPECT_EQ(drag.back().second.point, zen::Vec2(100, 100));
    // Halfway along the bent path the finger is at its corner.
    EXPECT_EQ(drag[5].second.point, zen::Vec2(100, 50));
    const auto& tap = byFinger[SceneBot::FIRST_FINGER + 2];
    EXPECT_NEAR(tap.back().first - tap.front().first, 0.04, 1e-6);
}

TEST_F(SceneBotTest, ASightHoldsOnlyWhatIsVisibleWhereItIsDrawn) {
    zen::Node* holder = zen::Node::create();
    holder->setPosition(100, 50);
    holder->setScale(0.5f);
    runningScene()->addChild(holder);
    zen::Sprite* inner = zen::Sprite::createWithFile(kPicture);
    inner->setPosition(20, 10);
    holder->addChild(inner);
    Sight sight = Sight::of(runningScene(), 1);
    ASSERT_EQ(sight.sprites.size(), 1u);
    EXPECT_EQ(sight.sprites[0].id, inner);
    EXPECT_EQ(sight.sprites[0].file, kPicture);
    // The offset is scaled by the holder before it is added: 100 + 20 * 0.5 = 110 and 50 + 10 *
    // 0.5 = 55.
    EXPECT_EQ(sight.sprites[0].position, zen::Vec2(110, 55));
    EXPECT_EQ(sight.sprites[0].size, zen::Size(240, 160));
    // The inner sprite's own flag stays set; hiding its parent alone has to take it out of the
    // sight.
    holder->setVisible(false);
    picture->setVisible(true);
    sight = Sight::of(runningScene(), 2);
    ASSERT_EQ(sight.sprites.size(), 1u);
    EXPECT_EQ(sight.sprites[0].id, picture);
}

}  // namespace

TEST_F(SceneBotTest, ASceneMadeWhereAFreedOneWasIsANewScene) {
    ProbeBot bot;
    zen::Scene* first = zen::Scene::create();
    first->retain();
    // Draining drops the reference that create left in the pool, so the retain above is what keeps
    // the scene alive and the release below can free it.
    zen::AutoreleasePool::shared().drain();
    bot.touchesFor(first);
    EXPECT_EQ(bot.newScenes, 1);
    bot.touchesFor(first);
    EXPECT_EQ(bot.newScenes, 1);
    const void* freedAt = first;
    first->release();
    // The allocator hands the freed block to the next scene of the same size (not under a sanitizer,
    // which keeps freed memory aside).
    zen::Scene* second = zen::Scene::create();
    // At another address even a bot that compared bare pointers would pass, so the test is skipped
    // instead of counted as a success.
    if (static_cast<const void*>(second) != freedAt) GTEST_SKIP() << "the new scene got another address";
    bot.touchesFor(second);
    EXPECT_EQ(bot.newScenes, 2);
}
