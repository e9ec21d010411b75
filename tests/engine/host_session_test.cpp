// The headless host through the test harness: virtual clock, input timing, app hooks, script commands,
// recording and screenshots.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/host/input_recorder.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "scene_probe.h"
#include "support/engine_harness.h"
#include "support/temp_resources.h"

using namespace zen;
using scenetest::LogLayer;

namespace {

// Records the two lifecycle calls in order and stops or starts the director with them. That makes
// the director's frame count stand still in the background while the session's goes on.
class RecordingApp : public Application {
  public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override {
        calls.push_back("background");
        Director::shared().stopAnimation();
    }
    void onEnterForeground() override {
        calls.push_back("foreground");
        Director::shared().startAnimation();
    }
    std::vector<std::string> calls;
};

class HostSessionTest : public EngineHarness {
  protected:
    void SetUp() override {
        // The base set-up comes first because the scene and the director below need the running
        // engine.
        EngineHarness::SetUp();
        Scene* scene = Scene::create();
        layer = LogLayer::create("layer", &log);
        scene->addChild(layer);
        Director::shared().runWithScene(scene);
        // Drops anything logged while the scene starts, so that the tests can compare the whole
        // log.
        log.clear();
    }
    /// Logs each touch event with the director frame it was delivered before.
    void stampTouches() {
        HostHooks::shared().addFrameHandler([this] {
            // `stamped` is the index of the first entry without a suffix, so an entry gets its
            // frame just once. Clearing the log in a test that stamps would also need `stamped`
            // set back to 0, or new entries would be passed over.
            for (size_t i = stamped; i < log.size(); ++i)
                log[i] += " @" + std::to_string(Director::shared().getFrameCount());
            stamped = log.size();
        });
    }
    LogLayer* layer = nullptr;
    std::vector<std::string> log;
    size_t stamped = 0;
};

TEST_F(HostSessionTest, TheClockStartsAtNewYear2026AndMovesWithFrames) {
    TimeOfDay start = platform().timeOfDay();
    EXPECT_EQ(start.seconds, 1767225600);
    EXPECT_EQ(start.microseconds, 0);
    // Each frame is 0.02 s, so 51 frames are 1.02 s: one whole second and 20000 microseconds.
    runFrames(51);
    TimeOfDay later = platform().timeOfDay();
    EXPECT_EQ(later.seconds, 1767225601);
    EXPECT_EQ(later.microseconds, 20000);
    EXPECT_EQ(Director::shared().getFrameCount(), 51u);
    EXPECT_NEAR(Director::shared().getTotalTime(), 1.02, 1e-6);
}

TEST_F(HostSessionTest, ATapIsDownInOneFrameAndUpInTheNext) {
    stampTouches();
    runFrames(3);
    tap(100, 50);
    // Three frames have run, so the touch goes down before frame 3 and up before frame 4. With
    // those two frames the session stands at 5.
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began 0 @3", "layer:ended 0 @4"}));
    EXPECT_EQ(session().getFrame(), 5);
}

TEST_F(HostSessionTest, ASwipeMovesOncePerFrameAndEndsAtItsEndPoint) {
    Vec2 last;
    struct Follower : TargetedTouchHandler {
        // Points at the test's local `last`, which must be set before the first touch arrives.
        Vec2* last;
        int moves = 0;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchMoved(Touch* t) override {
            ++moves;
            *last = t->getLocation();
        }
        void onTouchEnded(Touch* t) override { *last = t->getLocation(); }
    } follower;
    follower.last = &last;
    // Priority -1 puts the follower ahead of the layer, and `true` makes it swallow the touches it
    // claims.
    Director::shared().getTouchDispatcher().addTargetedHandler(&follower, -1, true);
    // 0.1 s at 0.02 s a frame gives five moves of (20, 10) each. The whole gesture takes one frame
    // more, hence 6 below.
    swipe(0, 0, 100, 50, 0.1f);  // five frames
    EXPECT_EQ(follower.moves, 5);
    EXPECT_EQ(last, Vec2(100, 50));
    EXPECT_EQ(session().getFrame(), 6);
    EXPECT_TRUE(log.empty());  // swallowed by the follower
    // The follower lives on the stack and the dispatcher is shared, so it must be taken out before
    // the test returns.
    Director::shared().getTouchDispatcher().removeHandler(&follower);
}

TEST_F(HostSessionTest, BackgroundCallsTheAppOnceCancelsTouchesAndStopsFrames) {
    RecordingApp app;
    attachApplication(&app);
    down(1, 10, 10);
    background();
    // The second call finds the host already in the background: no further app call and no second
    // cancel.
    background();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began 1", "layer:cancelled 1"}));
    runFrames(10);
    EXPECT_EQ(Director::shared().getFrameCount(), 0u);  // stopped by the app
    EXPECT_EQ(session().getFrame(), 10);                // the host's own frames go on
    foreground();
    runFrames(2);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The count goes on from 0, so the ten frames of the background are not made up for.
    EXPECT_EQ(Director::shared().getFrameCount(), 2u);
}

TEST_F(HostSessionTest, ScriptCommandsReachTheGame) {
    std::vector<std::string> times;
    HostHooks::shared().setCommandHandler(
        "systime", [&times](const std::vector<std::string>& args) { times.push_back(args.at(0)); });
    stampTouches();
    // `@2` runs to frame 2 before the touch goes down, `frames 3` leads to frame 5, and `wait 0.1`
    // adds five more to end at 10. The commands between them use no frames.
    runScript("@2 down 4 1 2\nmove 4 3 4\nframes 3\nup 4 5 6\nback\nsystime 1234\nwait 0.1\n");
    // The lift away from the last move comes with the move there first, as a finger's would.
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began 4 @2", "layer:moved 4 @2", "layer:moved 4 @5",
                                             "layer:ended 4 @5", "layer:back @5"}));
    EXPECT_EQ(times, (std::vector<std::string>{"1234"}));
    EXPECT_EQ(session().getFrame(), 10);
}

TEST_F(HostSessionTest, TheRecorderWritesInputWithFramePrefixes) {
    InputRecorder recorder;
    session().setRecorder(&recorder);
    runFrames(2);
    tap(10, 20);
    back();
    session().systemTime(77);
    runFrames(1);
    background();
    foreground();
    TempResources files;
    const std::string path = files.root + "/record.txt";
    // The frame passed here becomes the prefix of the closing `quit` line. The tap took frames 2
    // and 3, so `back` and `systime` fall on 4, and one more frame gives 5.
    ASSERT_TRUE(recorder.save(path, session().getFrame()));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(
        text,
        "@2 down 0 10 20\n@3 up 0 10 20\n@4 back\n@4 systime 77\n@5 background\n@5 foreground\n@5 quit\n");
    // The recorder is a local of this test, so the session must let go of it before it is
    // destroyed.
    session().setRecorder(nullptr);
}

TEST_F(HostSessionTest, DumpAndScreenshotCommandsWriteFiles) {
    TempResources files;
    const std::string dir = files.root;
    runScript("frames 4\ndump " + dir + "/d.json\nscreenshot " + dir + "/s.png\n");
    std::ifstream dumpFile(dir + "/d.json");
    Json::Value parsed;
    dumpFile >> parsed;
    EXPECT_EQ(parsed["frame"].asInt(), 4);
    // The first child of the scene is the layer added in SetUp.
    EXPECT_EQ(parsed["scene"]["children"][0]["type"].asString(), "LogLayer");
    std::ifstream png(dir + "/s.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with one non-text byte and then the letters, so the comparison skips the
    // first byte. The length is given because the array has no terminator.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HostSessionTest, TheHarnessFindsNodesByTypeAndTagPath) {
    Node* holder = Node::create();
    Node* inner = Node::create();
    holder->addChild(inner, 0, 7);
    layer->addChild(holder, 0, 3);
    layer->setTag(1);
    // The path starts below the scene: layer 1, holder 3, inner 7.
    EXPECT_EQ(nodeByTagPath({1, 3, 7}), inner);
    EXPECT_EQ(nodeByTagPath({1, 4}), nullptr);
    EXPECT_EQ(nodesOfType<LogLayer>().size(), 1u);
    // Holder and inner are the two matches; the layer is listed under its own type name.
    EXPECT_EQ(findInDump(dump()["scene"], "Node").size(), 2u);
    EXPECT_TRUE(missingAssets().empty());
}

}  // namespace
