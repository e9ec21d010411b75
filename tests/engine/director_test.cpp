// Scene changes and transitions: lifecycle order, timing, blocked input, drawing and the dump.
#include "engine/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/transition.h"
#include "scene_probe.h"

using namespace zen;
using scenetest::CallLogRenderer;
using scenetest::LogLayer;
using scenetest::LogScene;

namespace {

// The frame counts in these tests follow from this step: a transition of 0.3 s takes 15 frames,
// one of 1 s takes 50.
constexpr float FRAME = 0.02f;

using TransitionMaker = std::function<TransitionScene*(float, Scene*)>;

// Hides the differing create() signatures behind one call, so that a single test can run the same
// checks on each kind.
struct TransitionCase {
    const char* name;
    TransitionMaker make;
};

const TransitionCase kTransitions[] = {
    {"CrossFadeTransition",
     [](float s, Scene* in) -> TransitionScene* { return CrossFadeTransition::create(s, in); }},
    {"FadeColorTransition",
     [](float s, Scene* in) -> TransitionScene* {
         return FadeColorTransition::create(s, in, Color3(255, 255, 255));
     }},
    {"TileFadeTransition",
     [](float s, Scene* in) -> TransitionScene* { return TileFadeTransition::create(s, in); }},
};

// The director is shared by the whole process, so it is reset on both sides of each test to keep
// scenes and frame counts from leaking into the next one.
class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) Director::shared().mainLoop(FRAME);
    }
    /// Runs scene A with a logging layer; returns the layer.
    LogLayer* startA() {
        a = LogScene::create("A", &log);
        layerA = LogLayer::create("a", &log);
        a->addChild(layerA);
        Director::shared().runWithScene(a);
        // Drops the entries of A's own start, so a test sees only what happens afterwards.
        log.clear();
        return layerA;
    }
    LogScene* makeB() {
        b = LogScene::create("B", &log);
        layerB = LogLayer::create("b", &log);
        b->addChild(layerB);
        return b;
    }
    void touchAt(TouchPhase phase, int id) {
        Director::shared().getTouchDispatcher().dispatch(phase, {{id, Vec2(10, 10)}});
    }
    std::vector<std::string> log;
    // Plain pointers that hold no reference. A test that looks at a scene after the director has
    // let go of it must retain it first and release it at the end.
    LogScene* a = nullptr;
    LogScene* b = nullptr;
    LogLayer* layerA = nullptr;
    LogLayer* layerB = nullptr;
};

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    LogScene* scene = LogScene::create("A", &log);
    Director::shared().runWithScene(scene);
    // No frame has run yet: the first scene is entered inside the call, unlike a replacement.
    EXPECT_EQ(Director::shared().getRunningScene(), scene);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:entered"}));
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, PlainReplaceSwitchesAtTheEndOfTheFrame) {
    startA();
    // Only notes the request. The running scene stays in place, and nothing is logged until the
    // frame ends.
    Director::shared().replaceScene(makeB());
    EXPECT_EQ(Director::shared().getRunningScene(), a);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(Director::shared().getRunningScene(), b);
    // Without a transition the old scene is completely gone, cleanup included, before the new one
    // is entered.
    EXPECT_EQ(log, (std::vector<std::string>{"A:exiting", "A:exit", "A:cleanup", "B:enter", "B:entered"}));
}

TEST_F(DirectorTest, ReplacingWithTheRunningSceneChangesNothing) {
    startA();
    // Taken literally, this would exit and clean up the scene and then enter it again; the empty
    // log shows that none of that happens.
    Director::shared().replaceScene(a);
    frames(2);
    EXPECT_EQ(Director::shared().getRunningScene(), a);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, EveryTransitionRunsTheLifecycleInOrder) {
    for (const TransitionCase& kind : kTransitions) {
        SCOPED_TRACE(kind.name);
        // Takes down scene B of the previous pass. Anything this logs is cleared by startA().
        Director::shared().reset();
        startA();
        a->retain();  // kept to look at after the transition freed it
        TransitionScene* transition = kind.make(0.3f, makeB());
        Director::shared().replaceScene(transition);
        frames(1);  // the switch: the transition becomes the running scene
        EXPECT_EQ(Director::shared().getRunningScene(), transition);
        EXPECT_TRUE(Director::shared().isInTransition());
        // At the switch the outgoing scene only starts to leave and the incoming one is entered.
        // The other half of each lifecycle waits for the end of the transition.
        EXPECT_EQ(log, (std::vector<std::string>{"A:exiting", "B:enter"}));
        log.clear();
        // 0.3 s at 0.02 s a frame: 15 advances, the last one in the 15th frame after the switch.
        frames(14);
        EXPECT_TRUE(Director::shared().isInTransition());
        EXPECT_TRUE(log.empty());
        // The frame of the switch does not advance the progress, so 15 frames have run but only 14
        // steps are counted.
        EXPECT_NEAR(transition->getProgress(), 14.0f / 15.0f, 1e-4);
        frames(1);
        EXPECT_FALSE(Director::shared().isInTransition());
        EXPECT_EQ(Director::shared().getRunningScene(), b);
        // The outgoing scene leaves before the incoming one is told that its entry is finished.
        EXPECT_EQ(log, (std::vector<std::string>{"A:exit", "A:cleanup", "B:entered"}));
        EXPECT_FALSE(a->isRunning());
        EXPECT_TRUE(b->isRunning());
        // Balances the retain above, once in each pass.
        a->release();
    }
}

TEST_F(DirectorTest, NoTouchReachesEitherSceneDuringATransition) {
    startA();
    touchAt(TouchPhase::BEGAN, 1);
    Director::shared().replaceScene(CrossFadeTransition::create(0.1f, makeB()));
    // Removes the entry for the touch that just began, leaving that touch live for the transition
    // to cancel.
    log.clear();
    frames(1);
    // The live touch is cancelled when the transition starts.
    EXPECT_EQ(log, (std::vector<std::string>{"a:cancelled 1", "A:exiting", "B:enter"}));
    log.clear();
    touchAt(TouchPhase::BEGAN, 2);
    touchAt(TouchPhase::ENDED, 2);
    Director::shared().dispatchBackKey();
    // Two frames give blocked events a chance to turn up late, while the transition of five steps
    // is still under way.
    frames(2);
    EXPECT_TRUE(log.empty());
    // Completes the five steps of 0.1 s. The lifecycle entries of the ending are cleared so that
    // only the new input is compared.
    frames(3);
    log.clear();
    ASSERT_FALSE(Director::shared().isInTransition());
    touchAt(TouchPhase::BEGAN, 3);
    Director::shared().dispatchBackKey();
    // Input works again, and it goes to the incoming scene alone.
    EXPECT_EQ(log, (std::vector<std::string>{"b:began 3", "b:back"}));
}

TEST_F(DirectorTest, AReplaceDuringATransitionFinishesItFirst) {
    startA();
    Director::shared().replaceScene(FadeColorTransition::create(1.0f, makeB(), Color3(0, 0, 0)));
    // One frame for the switch and two steps out of 50, so the transition is far from its end when
    // C arrives.
    frames(3);
    log.clear();
    Director::shared().replaceScene(LogScene::create("C", &log));
    frames(1);
    // It all happens in a single frame: the transition is cut short and B fully entered, and only
    // then is B replaced by C. B thus gets a complete lifecycle although it was never shown alone.
    EXPECT_EQ(log, (std::vector<std::string>{"A:exit", "A:cleanup", "B:entered", "B:exiting", "B:exit",
                                             "B:cleanup", "C:enter", "C:entered"}));
    EXPECT_FALSE(Director::shared().isInTransition());
}

TEST_F(DirectorTest, AResetDuringATransitionTakesBothScenesDown) {
    startA();
    a->retain();
    Director::shared().replaceScene(TileFadeTransition::create(1.0f, makeB()));
    // Both scenes are retained because the reset lets go of them, and their state is read
    // afterwards.
    b->retain();
    frames(3);
    log.clear();
    Director::shared().reset();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    // Counted and not just searched for, since both scenes are live during a transition and each
    // must be exited exactly once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:exit"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "B:cleanup"), log.end());
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    a->release();
    b->release();
}

TEST_F(DirectorTest, AZeroLengthTransitionEndsInTheNextFrame) {
    startA();
    Director::shared().replaceScene(CrossFadeTransition::create(0, makeB()));
    frames(1);
    // The first frame is still spent on the switch, so even with no duration the transition is the
    // running scene for one frame.
    EXPECT_TRUE(Director::shared().isInTransition());
    frames(1);
    EXPECT_EQ(Director::shared().getRunningScene(), b);
}

TEST_F(DirectorTest, DumpShowsFrameTimeSceneAndTransition) {
    startA();
    // The decorator adds the host's own fields to the dump, beside those of the director.
    Director::shared().setDumpDecorator([](Json::Value& out) { out["host"]["banner"] = "hidden"; });
    Director::shared().replaceScene(CrossFadeTransition::create(0.2f, makeB()));
    // One frame for the switch and five steps of 0.02 s make 0.1 s of 0.2 s, hence a progress of
    // 0.5. The director's time counts all six frames: 0.12 s.
    frames(6);
    Json::Value out = Director::shared().dump();
    EXPECT_EQ(out["frame"].asInt(), 6);
    EXPECT_NEAR(out["time"].asDouble(), 0.12, 1e-6);
    EXPECT_EQ(out["host"]["banner"].asString(), "hidden");
    EXPECT_EQ(out["scene"]["type"].asString(), "CrossFadeTransition");
    EXPECT_NEAR(out["scene"]["progress"].asDouble(), 0.5, 1e-4);
    EXPECT_EQ(out["scene"]["incoming"]["type"].asString(), "LogScene");
    EXPECT_EQ(out["scene"]["incoming"]["children"][0]["type"].asString(), "LogLayer");
    EXPECT_EQ(out["scene"]["outgoing"]["type"].asString(), "LogScene");
    // The remaining five steps end the transition, so the dump shows the incoming scene itself and
    // no longer a wrapper with two scenes inside.
    frames(5);
    out = Director::shared().dump();
    EXPECT_EQ(out["scene"]["type"].asString(), "LogScene");
    EXPECT_EQ(out["scene"]["w"].asFloat(), 480);
    EXPECT_EQ(out["scene"]["h"].asFloat(), 320);
}

TEST_F(DirectorTest, DumpWithoutSceneHasNullScene) {
    Json::Value out = Director::shared().dump();
    EXPECT_EQ(out["frame"].asInt(), 0);
    EXPECT_TRUE(out["scene"].isNull());
}

// Drawing: each transition's calls at chosen points of its progress.
class TransitionDrawingTest : public DirectorTest {
  protected:
    // Puts a red scene under the given transition and runs the frame of the switch, so the caller
    // starts at progress 0. The caller has already built the incoming scene as part of the
    // argument.
    TransitionScene* start(TransitionScene* transition) {
        a = LogScene::create("A", &log);
        a->addChild(ColorLayer::create(Color4(255, 0, 0, 255)));
        Director::shared().runWithScene(a);
        Director::shared().replaceScene(transition);
        frames(1);
        return transition;
    }
    Scene* blueScene() {
        b = LogScene::create("B", &log);
        b->addChild(ColorLayer::create(Color4(0, 0, 255, 255)));
        return b;
    }
    // Draws the current state without advancing it, so the calls belong to exactly the progress
    // reached by frames().
    std::vector<std::string> draw() {
        CallLogRenderer renderer;
        Director::shared().drawScene(renderer);
        return renderer.calls;
    }
};

TEST_F(TransitionDrawingTest, CrossFadeCompositesTheOutgoingSceneFadingOut) {
    start(CrossFadeTransition::create(0.2f, blueScene()));
    frames(5);  // half way
    // The incoming scene is drawn first. The outgoing one is drawn offscreen over opaque black and
    // laid on top as one picture at half opacity: 255 x 0.5 = 127.5, rounded to 128.
    EXPECT_EQ(draw(), (std::vector<std::string>{"begin", "solid 0,0,255,255", "offscreen", "solid 0,0,0,255",
                                                "solid 255,0,0,255", "onscreen", "composite 0,0 480x320 128",
                                                "end"}));
}

TEST_F(TransitionDrawingTest, FadeColorCoversTheOutgoingThenUncoversTheIncoming) {
    start(FadeColorTransition::create(1.0f, blueScene(), Color3(255, 255, 255)));
    // The cover is complete at half time, so at 0.2 it stands at 0.2 / 0.5 = 0.4, and 255 x 0.4 =
    // 102.
    frames(10);  // t = 0.2: outgoing under 40 % white
    EXPECT_EQ(draw(),
              (std::vector<std::string>{"begin", "solid 255,0,0,255", "solid 255,255,255,102", "end"}));
    // In the second half the cover recedes: (1 - 0.8) / 0.5 = 0.4 gives the same 102, now over the
    // incoming scene.
    frames(30);  // t = 0.8: incoming under 40 % white
    EXPECT_EQ(draw(),
              (std::vector<std::string>{"begin", "solid 0,0,255,255", "solid 255,255,255,102", "end"}));
}

TEST_F(TransitionDrawingTest, TileFadeClearsFromBottomLeftToTopRight) {
    start(TileFadeTransition::create(1.0f, blueScene()));
    // Returns the opacity of the first tile drawn over a design point. A completely faded tile is
    // not drawn at all, so finding none counts as 0.
    auto opacityAt = [](const CallLogRenderer& renderer, float x, float y) {
        for (const auto& c : renderer.composites)
            if (c.rect.containsPoint(Vec2(x, y))) return int(c.opacity);
        return 0;  // not composited: fully faded
    };
    CallLogRenderer early;
    Director::shared().drawScene(early);
    EXPECT_EQ(early.composites.size(), 96u);  // 12 x 8 tiles, all opaque at the start
    EXPECT_EQ(opacityAt(early, 470, 310), 255);
    frames(12);  // t = 0.24
    CallLogRenderer middle;
    Director::shared().drawScene(middle);
    EXPECT_LT(opacityAt(middle, 5, 5), opacityAt(middle, 240, 160));
    // Opacities are whole numbers, so adding 1 turns "less than" into "at most": the middle may be
    // as opaque as the far corner but no more.
    EXPECT_LT(opacityAt(middle, 240, 160), opacityAt(middle, 470, 310) + 1);
    EXPECT_EQ(opacityAt(middle, 470, 310), 255);
    frames(26);  // t = 0.76
    CallLogRenderer late;
    Director::shared().drawScene(late);
    // At 38 of 50 steps the bottom left corner is gone while the top right one is still partly
    // there.
    EXPECT_EQ(opacityAt(late, 5, 5), 0);
    EXPECT_GT(opacityAt(late, 470, 310), 0);
}

TEST(ScreenViewTest, StretchesTheDesignToTheFrameInBothDirections) {
    struct Case {
        Size frame;
        Rect design;
        Rect pixels;
    };
    // Design y runs up from the bottom and pixel y down from the top, and each axis has its own
    // scale. For 800x480 these are 5/3 and 1.5: x = 240 x 5/3 = 400, and y = 480 - (160 + 32) x
    // 1.5 = 192.
    const Case cases[] = {
        {Size(960, 640), Rect(0, 0, 480, 320), Rect(0, 0, 960, 640)},
        {Size(960, 640), Rect(10, 20, 30, 40), Rect(20, 520, 60, 80)},
        {Size(800, 480), Rect(240, 160, 48, 32), Rect(400, 192, 80, 48)},
        {Size(480, 320), Rect(0, 300, 480, 20), Rect(0, 0, 480, 20)},
    };
    ScreenView& view = ScreenView::shared();
    for (const Case& c : cases) {
        view.setFrameSize(c.frame);
        const Rect r = view.designToPixels(c.design);
        EXPECT_FLOAT_EQ(r.origin.x, c.pixels.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.pixels.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.pixels.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.pixels.size.height);
        // The design origin is the bottom left corner, which in pixels is the lower edge of the
        // rectangle, so maxY() is used and not the pixel origin.
        const Vec2 back = view.pixelsToDesign(Vec2(c.pixels.origin.x, c.pixels.maxY()));
        EXPECT_FLOAT_EQ(back.x, c.design.origin.x);
        EXPECT_FLOAT_EQ(back.y, c.design.origin.y);
    }
    // The view is shared, so the last case must not leave its size behind. The checks after it
    // show that the design size stays 480x320 whatever the frame.
    view.setFrameSize(Size(960, 640));
    EXPECT_EQ(Director::shared().getWinSize(), Size(480, 320));
    EXPECT_EQ(Director::shared().getFrameSize(), Size(960, 640));
}

}  // namespace
