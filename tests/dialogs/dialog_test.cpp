// The modal dialogs through real touches: sliding in and out, claiming every touch, the order of the
// callbacks, and the single instances that outlive scene changes.
#include <gtest/gtest.h>

#include "common/Button.h"
#include "engine/actions_instant.h"
#include "engine/label.h"
#include "engine/transition.h"
#include "view/ConfirmDiag.h"
#include "view/HintDiag.h"
#include "view/Waiting.h"
#include "view/WeiboDiag.h"
#include "widgets/widget_fixture.h"

namespace {

// The panel is 300 x 180 at the window's centre: buttons at the places the dialogs compute.
const zen::Vec2 kConfirm(190, 80);
// With its centre at (240, 160) the panel spans x 90 to 390 and y 70 to 250, so this point is 50
// right of the centre and 10 above the bottom edge.
const zen::Vec2 kClose(290, 80);
// Ten units in from the panel's right and top edges: 390 - 10 and 250 - 10.
const zen::Vec2 kCorner(380, 240);
// The share buttons keep the 50 unit offsets from the centre but sit 50 above the bottom edge, at
// 70 + 50.
const zen::Vec2 kFirstShare(190, 120);
const zen::Vec2 kSecondShare(290, 120);
// A scene button outside the panel.
const zen::Vec2 kSceneButton(40, 300);

/// Records, at each call, whether the confirm dialog was still up.
class Probe : public zen::Object {
  public:
    Probe() = default;
    void onCall() {
        ConfirmDiag* diag = ConfirmDiag::sharedDiag();
        // Recorded before anything else, because the show() below would change both answers.
        shownAtCall.push_back(diag->isShown());
        inSceneAtCall.push_back(diag->getParent() != nullptr);
        // Chaining happens once: the text is cleared after use, so a further call only records.
        // The new callback goes to onNext, which lets a test tell the second message's callback
        // from the first.
        if (!chainText.empty()) {
            diag->show(chainText.c_str(), false, 18);
            diag->setConfirmCallBack(this, ZEN_CALL(Probe::onNext));
            chainText.clear();
        }
    }
    void onNext() { ++nextCalls; }

    std::vector<bool> shownAtCall, inSceneAtCall;
    std::string chainText;
    int nextCalls = 0;
};

// Puts a button in the scene below the dialogs, so that a touch leaking through shows up in
// receiver or in layer's counters. The dialogs are shared by all the tests of the process, so each
// test relies on the previous TearDown having hidden them.
class DialogTest : public WidgetTest {
  protected:
    // The base SetUp comes first because it provides the layer that the button is added to.
    void SetUp() override {
        WidgetTest::SetUp();
        // This size fixes the panel's edges, so the touch points at the top of the file hold only
        // while it stays 300 x 180.
        addTestFrame("gameui/addup_bg.png", 300, 180);
        // Each button needs a frame for both of its states. At 40 wide, two buttons whose centres
        // are 100 apart cannot overlap, so a tap on one never hits the other.
        for (const char* name : {"gameui/confirm", "gameui/close", "gameui/sina", "gameui/tc"}) {
            addTestFrame(std::string(name) + "_01.png", 40, 30);
            addTestFrame(std::string(name) + "_02.png", 40, 30);
        }
        sceneButton = Button::createButton("btn_01.png", "btn_02.png", &receiver,
                                           BUTTON_HANDLER(Receiver::onBtn), nullptr);
        sceneButton->setPosition(kSceneButton);
        layer->addChild(sceneButton);
    }
    // Hiding also drops the confirm callback, which must happen before probe is destroyed with the
    // fixture. The dialogs leave while the scene still exists, and only then does the base class
    // tear it down.
    void TearDown() override {
        // The instances live on: leave them hidden for the next test.
        ConfirmDiag::sharedDiag()->hide();
        HintDiag::sharedDiag()->hide();
        WeiboDiag::sharedDiag()->hide();
        Waiting::sharedDiag()->hide();
        runFrames(10);
        WidgetTest::TearDown();
    }
    /// Shows the confirm dialog and lets it slide in.
    ConfirmDiag* showConfirm(bool twoButtons, zen::Object* target = nullptr) {
        // The callback is set after show(), the order the tests depend on when they replace it
        // later. Ten frames of 0.02 s cover the 0.2 s slide-in, so the dialog is at rest when this
        // returns.
        ConfirmDiag* diag = ConfirmDiag::sharedDiag();
        diag->show("Do you want to exit?", twoButtons, 20);
        diag->setConfirmCallBack(target ? target : &probe, ZEN_CALL(Probe::onCall));
        runFrames(10);
        return diag;
    }
    static bool isRegistered(zen::TargetedTouchHandler* handler) {
        return zen::Director::shared().getTouchDispatcher().hasHandler(handler);
    }
    /// Runs frames until the dialog has left the scene (at most a second); returns the frames run.
    int runUntilGone(ModalDiag* diag) {
        // At least one frame is run before the first check, so a dialog that has already gone
        // gives 1, not 0. A timeout gives -1, and callers therefore test for a result greater than
        // 0.
        for (int frames = 1; frames <= 50; ++frames) {
            runFrames(1);
            if (!diag->isShown()) return frames;
        }
        return -1;
    }

    Button* sceneButton = nullptr;
    Probe probe;
};

TEST_F(DialogTest, ConfirmSlidesInFromTheTopOverTheRunningScene) {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    // Holds only because the instance was left hidden by whichever test ran before.
    EXPECT_FALSE(diag->isShown());
    diag->show("Do you want to exit?", true, 20);
    EXPECT_TRUE(diag->isShown());
    EXPECT_EQ(diag->getParent(), scene);
    EXPECT_TRUE(diag->isVisible());
    // One window height up, so the slide starts with the panel wholly out of view.
    EXPECT_EQ(diag->getPosition(), zen::Vec2(0, 320));
    EXPECT_TRUE(isRegistered(diag));
    runFrames(10);  // 0.2 s
    EXPECT_EQ(diag->getPosition(), zen::Vec2(0, 0));
    EXPECT_EQ(diag->getDimLayer()->getOpacity(), 165);
    // The dim layer is two windows high and starts 320 below the dialog's origin. With the dialog
    // at y 320 it covers 0 to 640, and at y 0 it covers -320 to 320, so the window from 0 to 320
    // is dimmed through the whole slide.
    EXPECT_EQ(diag->getDimLayer()->getContentSize(), zen::Size(480, 640));
    EXPECT_EQ(diag->getDimLayer()->getPosition(), zen::Vec2(0, -320));

    std::vector<Json::Value> found = findInDump(dump()["scene"], "ConfirmDiag");
    ASSERT_EQ(found.size(), 1u);
    const Json::Value& state = found[0];
    EXPECT_TRUE(state["shown"].asBool());
    EXPECT_EQ(state["text"].asString(), "Do you want to exit?");
    EXPECT_EQ(state["fontSize"].asFloat(), 20);
    EXPECT_TRUE(state["buttons"]["confirm"]["visible"].asBool());
    EXPECT_TRUE(state["buttons"]["close"]["visible"].asBool());
    EXPECT_FALSE(state["buttons"]["cornerClose"]["visible"].asBool());
    // show() alone sets no callback, and the one from an earlier test must not have survived its
    // hide().
    EXPECT_FALSE(state["hasCallback"].asBool());
}

// The one-button form hides the lower pair but still lays them out, so all three positions can be
// checked on one dialog. World coordinates are compared because those are what the touches use.
TEST_F(DialogTest, ButtonsOfEachFormAreWhereThePanelPutsThem) {
    ConfirmDiag* diag = showConfirm(false);
    EXPECT_EQ(diag->getConfirmButton()->convertToWorldSpaceAR(zen::Vec2()), kConfirm);
    EXPECT_EQ(diag->getCloseButton()->convertToWorldSpaceAR(zen::Vec2()), kClose);
    EXPECT_EQ(diag->getCornerCloseButton()->convertToWorldSpaceAR(zen::Vec2()), kCorner);
    EXPECT_FALSE(diag->getConfirmButton()->isVisible());
    EXPECT_FALSE(diag->getCloseButton()->isVisible());
    EXPECT_TRUE(diag->getCornerCloseButton()->isVisible());
    EXPECT_EQ(diag->getTextLabel()->getColor(), zen::Color3(255, 0, 0));
    EXPECT_EQ(diag->getTextLabel()->getDimensions(), zen::Size(225, 120));
    EXPECT_EQ(diag->getTextLabel()->getPosition(), zen::Vec2(240, 160));
}

// Both touches fall outside the panel: the button is at (40, 300), and the swipe runs along y 20,
// below the bottom edge at 70. The dialog must therefore claim the whole window, not just its
// panel.
TEST_F(DialogTest, TouchesUnderAnOpenDialogReachNothingBelow) {
    showConfirm(true);
    tap(kSceneButton.x, kSceneButton.y);
    swipe(20, 20, 460, 20, 0.2f);
    EXPECT_TRUE(receiver.buttonData.empty());
    EXPECT_EQ(layer->began, 0u);
    EXPECT_EQ(layer->moved, 0u);
    EXPECT_EQ(layer->ended, 0u);
    EXPECT_TRUE(ConfirmDiag::sharedDiag()->isShown());
    // A touch beside the panel does not count as an answer either: the dialog stays and nobody is
    // called.
    EXPECT_TRUE(probe.shownAtCall.empty());
}

// A button fires only if the press and the release both land on it. The frames between the steps
// let each touch event be handled by itself.
TEST_F(DialogTest, PressedOnConfirmReleasedOnCloseFiresNeither) {
    ConfirmDiag* diag = showConfirm(true);
    down(0, kConfirm.x, kConfirm.y);
    runFrames(1);
    move(0, kClose.x, kClose.y);
    runFrames(1);
    up(0, kClose.x, kClose.y);
    // 0.4 s is well beyond the 0.15 s slide-out, so a dialog that had wrongly begun to close would
    // be gone by now.
    runFrames(20);
    EXPECT_TRUE(probe.shownAtCall.empty());
    EXPECT_TRUE(diag->isShown());
    EXPECT_TRUE(diag->hasCallBack());
    EXPECT_EQ(diag->getPosition(), zen::Vec2(0, 0));
}

TEST_F(DialogTest, TwoButtonConfirmCallsBackBeforeTheSlideOut) {
    ConfirmDiag* diag = showConfirm(true);
    tap(kConfirm.x, kConfirm.y);
    // Asserted, not just expected, because the next two lines index into the vectors.
    ASSERT_EQ(probe.shownAtCall.size(), 1u);
    EXPECT_TRUE(probe.shownAtCall[0]);
    EXPECT_TRUE(probe.inSceneAtCall[0]);
    // The callback is dropped as soon as it has been used, while the dialog is still on its way
    // out.
    EXPECT_FALSE(diag->hasCallBack());
    EXPECT_GT(runUntilGone(diag), 0);
    EXPECT_EQ(diag->getParent(), nullptr);
    EXPECT_FALSE(isRegistered(diag));
    // Checked again after the slide, since a second call could otherwise come when the dialog
    // leaves the scene.
    EXPECT_EQ(probe.shownAtCall.size(), 1u);
    // The scene's button works again.
    tap(kSceneButton.x, kSceneButton.y);
    EXPECT_EQ(receiver.buttonData.size(), 1u);
}

// In this form the callback runs while the dialog is still up, so its show() meets the rule that a
// shown dialog ignores show(). The old text stays and the dialog closes as if nothing had been
// asked. The five extra frames would reveal one that came back.
TEST_F(DialogTest, ACallbackShowingTheTwoButtonFormAgainIsIgnored) {
    probe.chainText = "again";
    ConfirmDiag* diag = showConfirm(true);
    tap(kConfirm.x, kConfirm.y);
    runUntilGone(diag);
    runFrames(5);
    EXPECT_FALSE(diag->isShown());
    EXPECT_EQ(diag->getTextLabel()->getString(), "Do you want to exit?");
}

// The callback is discarded without being run. The extra frames after the dialog has gone rule out
// a late call, such as the one the one-button form makes at that moment.
TEST_F(DialogTest, CloseButtonNeverCallsBack) {
    ConfirmDiag* diag = showConfirm(true);
    tap(kClose.x, kClose.y);
    // Still shown while it slides out (0.15 s), then gone.
    EXPECT_TRUE(diag->isShown());
    EXPECT_GT(runUntilGone(diag), 0);
    runFrames(10);
    EXPECT_TRUE(probe.shownAtCall.empty());
    EXPECT_FALSE(diag->hasCallBack());
}

TEST_F(DialogTest, OneButtonFormCallsBackAfterTheDialogHasGoneSoItMayShowAgain) {
    probe.chainText = "Next hint";
    ConfirmDiag* diag = showConfirm(false);
    // A tap where the hidden confirm button would be does nothing.
    tap(kConfirm.x, kConfirm.y);
    runFrames(10);
    EXPECT_TRUE(probe.shownAtCall.empty());
    EXPECT_TRUE(diag->isShown());

    tap(kCorner.x, kCorner.y);
    runFrames(20);  // out in 0.15 s, the next one in again in 0.2 s
    ASSERT_EQ(probe.shownAtCall.size(), 1u);
    // Unlike the two-button form, the dialog is already out of the scene here, which is what makes
    // the show() inside the callback take effect.
    EXPECT_FALSE(probe.shownAtCall[0]);
    EXPECT_FALSE(probe.inSceneAtCall[0]);
    // The callback showed the next text, with its own callback.
    EXPECT_TRUE(diag->isShown());
    EXPECT_EQ(diag->getParent(), scene);
    EXPECT_EQ(diag->getTextLabel()->getString(), "Next hint");
    EXPECT_EQ(diag->getTextLabel()->getFontSize(), 18);
    // The callback set from within the first callback must survive. The dialog has to clear the
    // old one before calling it; clearing afterwards would wipe out the new one.
    EXPECT_TRUE(diag->hasCallBack());

    tap(kCorner.x, kCorner.y);
    runFrames(10);
    EXPECT_EQ(probe.nextCalls, 1);
    EXPECT_FALSE(diag->isShown());
    EXPECT_FALSE(diag->hasCallBack());
}

// show() is ignored as a whole while the dialog is up: text, font size and form all stay. The
// callback setter has no such guard, so code that calls show() and then sets its callback takes
// over the answer to somebody else's question.
TEST_F(DialogTest, ShowWhileShownChangesNothingButALaterCallbackReplacesTheFirst) {
    ConfirmDiag* diag = showConfirm(true);
    Probe other;
    diag->show("Another text", false, 30);
    EXPECT_EQ(diag->getTextLabel()->getString(), "Do you want to exit?");
    EXPECT_EQ(diag->getTextLabel()->getFontSize(), 20);
    EXPECT_TRUE(diag->getConfirmButton()->isVisible());
    EXPECT_FALSE(diag->getCornerCloseButton()->isVisible());
    diag->setConfirmCallBack(&other, ZEN_CALL(Probe::onCall));
    tap(kConfirm.x, kConfirm.y);
    EXPECT_TRUE(probe.shownAtCall.empty());
    EXPECT_EQ(other.shownAtCall.size(), 1u);
}

// hide() does its clean-up even when there is nothing to take off the screen, and takes effect at
// once, with no frames run.
TEST_F(DialogTest, HideClearsTheCallbackAlsoWhenNotShown) {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    diag->setConfirmCallBack(&probe, ZEN_CALL(Probe::onCall));
    diag->hide();
    EXPECT_FALSE(diag->hasCallBack());
    EXPECT_FALSE(diag->isShown());
    EXPECT_EQ(diag->getParent(), nullptr);
}

// The second tap arrives while the dialog is sliding out. It must neither restart the slide nor
// queue a second callback.
TEST_F(DialogTest, ASecondTouchDuringTheSlideOutChangesNothing) {
    ConfirmDiag* diag = showConfirm(false);
    tap(kCorner.x, kCorner.y);
    tap(kCorner.x, kCorner.y);
    runFrames(20);
    EXPECT_EQ(probe.shownAtCall.size(), 1u);
    EXPECT_FALSE(diag->isShown());
}

TEST_F(DialogTest, TheInstanceOutlivesSceneChanges) {
    ConfirmDiag* diag = showConfirm(true);
    zen::Scene* next = zen::Scene::create();
    RecordingLayer* nextLayer = RecordingLayer::create();
    next->addChild(nextLayer);
    zen::Director::shared().replaceScene(next);
    // The replacement takes effect while frames run, so the old scene is not gone until after this
    // line.
    runFrames(2);
    // The scene that held it has gone: it is no longer showing and can be shown in the new one.
    EXPECT_EQ(ConfirmDiag::sharedDiag(), diag);
    EXPECT_FALSE(diag->isShown());
    EXPECT_FALSE(isRegistered(diag));
    diag->show("Again", true, 20);
    EXPECT_EQ(diag->getParent(), next);
    runFrames(10);
    tap(kClose.x, kClose.y);
    EXPECT_GT(runUntilGone(diag), 0);
    // The tap on close was claimed by the dialog, which shows that it registered for touches again
    // in the new scene.
    EXPECT_EQ(nextLayer->began, 0u);
}

TEST_F(DialogTest, ACallbackWhoseSceneWentAwayIsForgotten) {
    // The target lives with the scene that is replaced while the dialog is up.
    Probe* doomed = new Probe();
    showConfirm(false, doomed);
    zen::Scene* next = zen::Scene::create();
    next->addChild(RecordingLayer::create());
    zen::Director::shared().replaceScene(next);
    runFrames(2);
    // Released only after the scene change, so the dialog must have forgotten the target by then.
    // A callback kept past this point would lead to freed memory.
    doomed->release();
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    EXPECT_FALSE(diag->hasCallBack());
    // A later message shown without a callback closes without calling into the freed target.
    diag->show("Again", false, 20);
    runFrames(10);
    tap(kCorner.x, kCorner.y);
    EXPECT_GT(runUntilGone(diag), 0);
    EXPECT_FALSE(diag->hasCallBack());
}

TEST_F(DialogTest, ShownDuringATransitionItJoinsTheIncomingScene) {
    zen::Scene* next = zen::Scene::create();
    RecordingLayer* nextLayer = RecordingLayer::create();
    next->addChild(nextLayer);
    // The fade lasts 15 frames. The dialog is shown after 2 of them, and the 20 run later take it
    // past the end.
    zen::Director::shared().replaceScene(zen::CrossFadeTransition::create(0.3f, next));
    runFrames(2);
    ASSERT_TRUE(zen::Director::shared().isInTransition());
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    diag->show("During the fade", true, 20);
    EXPECT_EQ(diag->getParent(), next);
    runFrames(20);
    ASSERT_FALSE(zen::Director::shared().isInTransition());
    EXPECT_EQ(runningScene(), next);
    EXPECT_TRUE(diag->isShown());
    tap(kClose.x, kClose.y);
    EXPECT_GT(runUntilGone(diag), 0);
    EXPECT_EQ(nextLayer->began, 0u);
    // The same layer does receive a touch once the dialog has gone, so the zero above came from
    // the dialog's claim and not from a layer that hears nothing.
    tap(240, 160);
    EXPECT_EQ(nextLayer->began, 1u);
}

TEST_F(DialogTest, HintFollowUpRunsOnceOnTheFrameAfterItHasGone) {
    HintDiag* hint = HintDiag::sharedDiag();
    hint->show("Tap the chicks", layer, zen::Call::create(&receiver, ZEN_CALL(Receiver::onCall)));
    EXPECT_TRUE(hint->isShow());
    EXPECT_EQ(hint->getTextLabel()->getFontSize(), 16);
    runFrames(15);  // 0.3 s slide-in
    EXPECT_EQ(hint->getPosition(), zen::Vec2(0, 0));

    // Anywhere, even over a scene button.
    tap(kSceneButton.x, kSceneButton.y);
    tap(kSceneButton.x, kSceneButton.y);  // a second touch while it slides out
    EXPECT_TRUE(receiver.buttonData.empty());
    EXPECT_EQ(layer->began, 0u);
    unsigned long long goneFrame = 0;
    // Steps one frame at a time to learn exactly when the hint goes. The frame count has already
    // moved on after runFrames(), so one is subtracted to get the number of the frame just run.
    for (int i = 0; i < 50 && hint->isShow(); ++i) {
        runFrames(1);
        goneFrame = zen::Director::shared().getFrameCount() - 1;
    }
    ASSERT_FALSE(hint->isShow());
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_EQ(receiver.calls, 0);
    runFrames(1);
    ASSERT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.callFrames[0], goneFrame + 1);
    // Another 0.6 s shows that the second touch did not queue a second follow-up.
    runFrames(30);
    EXPECT_EQ(receiver.calls, 1);
}

// The second call loses both its text and its follow-up action. Callers cannot count on their
// action running if a hint is already up.
TEST_F(DialogTest, HintShowWhileShownIsIgnored) {
    HintDiag* hint = HintDiag::sharedDiag();
    Receiver other;
    hint->show("First", layer, zen::Call::create(&receiver, ZEN_CALL(Receiver::onCall)));
    hint->show("Second", layer, zen::Call::create(&other, ZEN_CALL(Receiver::onCall)));
    EXPECT_EQ(hint->getTextLabel()->getString(), "First");
    runFrames(15);
    tap(240, 160);
    runFrames(20);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(other.calls, 0);
}

TEST_F(DialogTest, WaitingBlocksAllInputUntilHidden) {
    Waiting* waiting = Waiting::sharedDiag();
    waiting->show();
    // The repeated show() must not add the node a second time, and one hide() is enough to undo
    // both calls.
    waiting->show();
    EXPECT_EQ(nodesOfType<Waiting>().size(), 1u);
    EXPECT_EQ(waiting->getDimLayer()->getOpacity(), 165);
    EXPECT_EQ(waiting->getDimLayer()->getContentSize(), zen::Size(480, 320));
    EXPECT_EQ(waiting->getTextLabel()->getColor(), zen::Color3(255, 255, 255));
    tap(kSceneButton.x, kSceneButton.y);
    swipe(20, 20, 200, 20, 0.1f);
    EXPECT_TRUE(receiver.buttonData.empty());
    EXPECT_EQ(layer->began, 0u);
    waiting->hide();
    EXPECT_FALSE(waiting->isShown());
    // No frames are run after hide(): this dialog leaves immediately instead of sliding out.
    EXPECT_EQ(waiting->getParent(), nullptr);
    tap(kSceneButton.x, kSceneButton.y);
    EXPECT_EQ(receiver.buttonData.size(), 1u);
}

TEST_F(DialogTest, WeiboShareButtonsCallTheirCallbacksThenHide) {
    struct Case {
        const char* name;
        zen::Vec2 point;
        int confirms, cancels;
    };
    // All three cases use the same shared instance in turn, so each one also checks that the
    // dialog can be shown again after the previous way of closing it.
    for (const Case& c : {Case{"first share", kFirstShare, 1, 0}, Case{"second share", kSecondShare, 0, 1},
                          Case{"corner close", kCorner, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Receiver confirm, cancelled;
        WeiboDiag* diag = WeiboDiag::sharedDiag();
        diag->show("Share", true, 22);
        diag->setConfirmCallBack(&confirm, ZEN_CALL(Receiver::onCall));
        diag->setCancelCallBack(&cancelled, ZEN_CALL(Receiver::onCall));
        runFrames(10);
        EXPECT_EQ(diag->getTextLabel()->getFontSize(), 22);
        tap(c.point.x, c.point.y);
        EXPECT_GT(runUntilGone(diag), 0);
        EXPECT_EQ(confirm.calls, c.confirms);
        EXPECT_EQ(cancelled.calls, c.cancels);
        Json::Value state;
        diag->describe(state);
        // The callbacks stay set after hiding.
        EXPECT_TRUE(state["hasConfirmCallback"].asBool());
        EXPECT_TRUE(state["hasCancelCallback"].asBool());
        // Hiding does not clear these callbacks, unlike those of the confirm dialog. The receivers
        // die at the end of each pass, so the shared instance has to be told to forget them here.
        diag->setConfirmCallBack(nullptr, nullptr);
        diag->setCancelCallBack(nullptr, nullptr);
    }
    EXPECT_EQ(layer->began, 0u);
}

}  // namespace
