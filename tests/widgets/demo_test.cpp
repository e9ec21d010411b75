// The widget demo scene (`zorvant --start demo`) on the generated art: it opens, and its buttons
// reach the dialogs and widgets they are for.
#include <gtest/gtest.h>

#include "SceneDirectory.h"
#include "common/CountDown.h"
#include "common/ProgressBar.h"
#include "engine/director.h"
#include "support/engine_harness.h"
#include "view/ConfirmDiag.h"
#include "view/WidgetDemo.h"

namespace {

class DemoTest : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        zen::Scene* scene = SceneDirectory::create("demo");
        ASSERT_NE(scene, nullptr);
        zen::Director::shared().runWithScene(scene);
        runFrames(1);
        ASSERT_EQ(nodesOfType<WidgetDemo>().size(), 1u);
        demo = nodesOfType<WidgetDemo>()[0];
    }
    // The confirm dialog is a shared object that outlives a single test. It is hidden, and given
    // ten frames to finish, while the engine is still up, even after tests that never opened it.
    void TearDown() override {
        ConfirmDiag::sharedDiag()->hide();
        runFrames(10);
        EngineHarness::TearDown();
    }
    WidgetDemo* demo = nullptr;
};

TEST_F(DemoTest, OpensWithEveryWidgetOnTheGeneratedArt) {
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(missingAssets().empty()) << missingAssets().front();
    EXPECT_EQ(nodesOfType<CountDown>().size(), 1u);
    EXPECT_EQ(nodesOfType<ProgressBar>().size(), 1u);
    EXPECT_GE(findInDump(dump()["scene"], "CutSprite").size(), 1u);
    EXPECT_GE(findInDump(dump()["scene"], "Button").size(), 11u);
}

TEST_F(DemoTest, TheFirstButtonOpensTheTwoButtonConfirmDialog) {
    tap(55, 272);
    runFrames(10);
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    ASSERT_TRUE(diag->isShown());
    EXPECT_TRUE(diag->getConfirmButton()->isVisible());
    // The zero vector is the button's anchor point, here turned into the world position to tap. It
    // is read after the ten frames above, since a dialog still moving would give a position that
    // is soon out of date.
    const zen::Vec2 confirm = diag->getConfirmButton()->convertToWorldSpaceAR(zen::Vec2());
    tap(confirm.x, confirm.y);
    // The status is checked without running more frames for the slide-out, in line with the
    // callback coming first.
    EXPECT_EQ(demo->getStatus(), "Confirmed (called before the slide-out)");
}

TEST_F(DemoTest, ClockAndGaugeButtonsDriveTheirWidgets) {
    CountDown* clock = nodesOfType<CountDown>()[0];
    ProgressBar* bar = nodesOfType<ProgressBar>()[0];
    tap(40, 70);  // -10 s
    runFrames(12);
    EXPECT_EQ(clock->getTimeLeft(), 20);
    tap(250, 55);  // +5
    EXPECT_EQ(bar->getProgress(), 5);
}

}  // namespace
