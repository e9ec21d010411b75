// Button: press, slide, release, pass-through and the pressed look, through real touches.
#include "common/Button.h"

#include <gtest/gtest.h>

#include "engine/file_locator.h"
#include "widgets/widget_fixture.h"

namespace {

// The test button is 60 x 30 points centred at (100, 100): x 70..130, y 85..115.
const zen::Vec2 kCentre(100, 100);
// Beyond the button's right and bottom limits alike, so a touch here misses it on both axes.
const zen::Vec2 kOutside(200, 200);

// One event of a single touch. A vector of these, sent in order, makes a whole gesture.
struct TouchStep {
    zen::TouchPhase phase;
    zen::Vec2 point;
};

// One gesture and its expected outcome, played on a button made just for it.
struct PressCase {
    const char* name;
    std::vector<TouchStep> steps;
    // Expected entries in receiver.buttonData, which gains one for every callback the button
    // makes.
    size_t fires;
    /// Touches that reached the layer below (a claimed touch never does).
    size_t layerBegan;
};

// Puts buttons on the fixture's layer and drives them with single-finger gestures. The receiver
// records the data pointer of each callback and the layer counts the touches that began on it, so
// a test can tell who got a touch.
class ButtonTest : public WidgetTest {
  protected:
    // The rest picture is fixed; only the pressed picture and the callback data vary. The layer
    // holds the button after addChild, so a test that takes it out and still needs it has to
    // retain it first.
    Button* addButton(const char* pressed = "btn_02.png", void* data = nullptr) {
        Button* button =
            Button::createButton("btn_01.png", pressed, &receiver, BUTTON_HANDLER(Receiver::onBtn), data);
        button->setPosition(kCentre);
        layer->addChild(button);
        return button;
    }
    // Every phase passes the same first argument, 0, so successive steps belong to one touch.
    void send(const TouchStep& step) {
        switch (step.phase) {
            case zen::TouchPhase::BEGAN:
                down(0, step.point.x, step.point.y);
                break;
            case zen::TouchPhase::MOVED:
                move(0, step.point.x, step.point.y);
                break;
            case zen::TouchPhase::ENDED:
                up(0, step.point.x, step.point.y);
                break;
            case zen::TouchPhase::CANCELLED:
                cancel(0, step.point.x, step.point.y);
                break;
        }
        // A frame runs after each step, so a press and its release never share a frame.
        runFrames(1);
    }
};

// Leaving the button ends the press for good: going out to (200, 200) and back to the centre still
// expects 0 callbacks. Moves that stay inside, such as to (75, 90), keep it alive.
TEST_F(ButtonTest, PressPathsFireOnlyForAPressThatStaysOnTheButton) {
    using P = zen::TouchPhase;
    const zen::Vec2 edge(130, 115);  // the picture's corner: edges count as inside
    const std::vector<PressCase> cases = {
        {"press and release inside", {{P::BEGAN, kCentre}, {P::ENDED, kCentre}}, 1, 0},
        {"press on the edge", {{P::BEGAN, edge}, {P::ENDED, edge}}, 1, 0},
        {"slide out and release outside",
         {{P::BEGAN, kCentre}, {P::MOVED, kOutside}, {P::ENDED, kOutside}},
         0,
         0},
        {"slide out and back in",
         {{P::BEGAN, kCentre}, {P::MOVED, kOutside}, {P::MOVED, kCentre}, {P::ENDED, kCentre}},
         0,
         0},
        {"begin outside, release on it",
         {{P::BEGAN, kOutside}, {P::MOVED, kCentre}, {P::ENDED, kCentre}},
         0,
         1},
        {"press inside, release outside without a move", {{P::BEGAN, kCentre}, {P::ENDED, kOutside}}, 0, 0},
        {"cancelled", {{P::BEGAN, kCentre}, {P::CANCELLED, kCentre}}, 0, 0},
        {"slide within the picture",
         {{P::BEGAN, kCentre}, {P::MOVED, zen::Vec2(75, 90)}, {P::ENDED, zen::Vec2(75, 90)}},
         1,
         0},
    };
    // Only the address matters, as the mark that the button hands back the pointer it was given.
    int data = 0;
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = addButton("btn_02.png", &data);
        // The receiver and layer outlive each case, so both records start afresh; the exact counts
        // below would otherwise include earlier gestures.
        receiver.buttonData.clear();
        layer->began = 0;
        for (const TouchStep& step : c.steps) send(step);
        EXPECT_EQ(receiver.buttonData.size(), c.fires);
        for (void* passed : receiver.buttonData) EXPECT_EQ(passed, &data);
        // However the gesture ended, by release or cancel, the button must be back at rest.
        EXPECT_EQ(button->getFrameName(), "btn_01.png");
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(layer->began, c.layerBegan);
        // Otherwise this button would stay at the same point and could claim the next case's
        // touches.
        button->removeFromParent();
    }
}

// The picture and the pressed state part ways here: sliding off clears isPressed at once, while
// the pressed picture stays until the touch ends.
TEST_F(ButtonTest, ShowsThePressedFrameWhileHeldEvenAfterSlidingOff) {
    Button* button = addButton();
    send({zen::TouchPhase::BEGAN, kCentre});
    EXPECT_EQ(button->getFrameName(), "btn_02.png");
    EXPECT_TRUE(button->isPressed());
    send({zen::TouchPhase::MOVED, kOutside});
    EXPECT_EQ(button->getFrameName(), "btn_02.png");
    EXPECT_FALSE(button->isPressed());
    send({zen::TouchPhase::ENDED, kOutside});
    EXPECT_EQ(button->getFrameName(), "btn_01.png");
}

TEST_F(ButtonTest, DisabledOrInvisibleButtonsPassTheTouchOn) {
    struct Case {
        const char* name;
        bool enabled, visible;
    };
    // Each case switches off just one of the two properties, so each must be enough by itself to
    // let the touch through.
    for (const Case& c : {Case{"disabled", false, true}, Case{"invisible", true, false}}) {
        SCOPED_TRACE(c.name);
        // A second button under the first, registered later: it is asked after the top one.
        Button* below = addButton();
        Button* top = Button::createButton("btn_01.png", "btn_02.png", &receiver,
                                           BUTTON_HANDLER(Receiver::onBtn), nullptr);
        top->setPosition(kCentre);
        layer->addChild(top);
        // The top button registered last; re-add the lower one so it is asked after the top one.
        below->retain();
        // Leaving the layer drops the button's touch registration and addChild makes a new one,
        // now behind the top button's. The retain keeps the button alive while it has no parent,
        // and the release afterwards balances it.
        below->removeFromParent();
        layer->addChild(below);
        below->release();
        // The top button carries a null data pointer, so this address in the record proves which
        // of the two fired.
        int belowData = 7;
        below->setBtnData(&belowData);
        top->setEnable(c.enabled);
        top->setVisible(c.visible);
        receiver.buttonData.clear();

        send({zen::TouchPhase::BEGAN, kCentre});
        EXPECT_EQ(top->getFrameName(), "btn_01.png");
        EXPECT_FALSE(top->isPressed());
        send({zen::TouchPhase::ENDED, kCentre});
        // Stops the test before the first entry is read from an empty record.
        ASSERT_EQ(receiver.buttonData.size(), 1u);
        EXPECT_EQ(receiver.buttonData[0], &belowData);

        // With nothing else there, the layer gets it.
        below->removeFromParent();
        layer->began = 0;
        send({zen::TouchPhase::BEGAN, kCentre});
        send({zen::TouchPhase::ENDED, kCentre});
        EXPECT_EQ(layer->began, 1u);
        // The record was not cleared after the first gesture, so a count still at 1 means the
        // second fired nothing.
        EXPECT_EQ(receiver.buttonData.size(), 1u);
        top->removeFromParent();
    }
}

// Disabling affects new presses only; one already held is carried through to its callback.
TEST_F(ButtonTest, DisabledWhileHeldStillFires) {
    Button* button = addButton();
    send({zen::TouchPhase::BEGAN, kCentre});
    button->setEnable(false);
    send({zen::TouchPhase::ENDED, kCentre});
    EXPECT_EQ(receiver.buttonData.size(), 1u);
    // The next press is ignored.
    tap(kCentre.x, kCentre.y);
    EXPECT_EQ(receiver.buttonData.size(), 1u);
    // The first press was claimed by the button, so the layer saw only the tap made after
    // disabling.
    EXPECT_EQ(layer->began, 1u);
}

// A missing pressed picture is reported but not fatal: the button keeps its rest picture while
// held and still fires.
TEST_F(ButtonTest, MissingPressedFrameWorksWithoutAPressedLook) {
    Button* button = addButton("btn_missing_02.png");
    ASSERT_NE(button, nullptr);
    send({zen::TouchPhase::BEGAN, kCentre});
    EXPECT_EQ(button->getFrameName(), "btn_01.png");
    send({zen::TouchPhase::ENDED, kCentre});
    EXPECT_EQ(receiver.buttonData.size(), 1u);
    EXPECT_EQ(zen::reportedMissingAssets(), std::vector<std::string>{"btn_missing_02.png"});
}

// The rest picture is required. Without it createButton returns null, so a caller must check
// before using the result.
TEST_F(ButtonTest, MissingRestFrameGivesNoButton) {
    EXPECT_EQ(Button::createButton("nothing_01.png", "nothing_02.png", &receiver,
                                   BUTTON_HANDLER(Receiver::onBtn), nullptr),
              nullptr);
}

TEST_F(ButtonTest, HitTestFollowsTheButtonsTransform) {
    // Scaled twice about its centre: 120 x 60 points on screen, x 40..160, y 70..130.
    struct Case {
        zen::Vec2 point;
        bool fires;
    };
    Button* button = addButton();
    button->setScale(2);
    // The two hits lie outside the unscaled 70..130 by 85..115, so they count only if the scale is
    // applied. Each miss is off on one axis alone: 165 is past 160, and 135 is past 130.
    for (const Case& c : {Case{zen::Vec2(45, 75), true}, Case{zen::Vec2(155, 128), true},
                          Case{zen::Vec2(165, 100), false}, Case{zen::Vec2(100, 135), false}}) {
        receiver.buttonData.clear();
        tap(c.point.x, c.point.y);
        EXPECT_EQ(receiver.buttonData.size(), c.fires ? 1u : 0u) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ButtonTest, ImagesCanBeReplaced) {
    addTestFrame("other_01.png", 40, 40);
    addTestFrame("other_02.png", 40, 40);
    Button* button = addButton();
    // A new rest picture shows immediately on a button that is not held.
    button->setSelectedImage("other_01.png");
    EXPECT_EQ(button->getFrameName(), "other_01.png");
    // The picture set here turns up while the button is held, so the button at rest does not
    // change yet.
    button->setDisabledImage("other_02.png");
    EXPECT_EQ(button->getFrameName(), "other_01.png");
    send({zen::TouchPhase::BEGAN, kCentre});
    EXPECT_EQ(button->getFrameName(), "other_02.png");
    send({zen::TouchPhase::ENDED, kCentre});
    EXPECT_EQ(button->getFrameName(), "other_01.png");
}

TEST_F(ButtonTest, RegistersOnlyWhileInTheRunningScene) {
    Button* button =
        Button::createButton("btn_01.png", "btn_02.png", &receiver, BUTTON_HANDLER(Receiver::onBtn), nullptr);
    zen::TouchDispatcher& dispatcher = zen::Director::shared().getTouchDispatcher();
    EXPECT_FALSE(dispatcher.hasHandler(static_cast<zen::TargetedTouchHandler*>(button)));
    // Keeps the button alive after removeFromParent, since the dispatcher is asked about it once
    // more before the release.
    button->retain();
    layer->addChild(button);
    EXPECT_TRUE(dispatcher.hasHandler(static_cast<zen::TargetedTouchHandler*>(button)));
    // No frame runs between these calls and the checks, so registration has to follow the scene
    // tree immediately.
    button->removeFromParent();
    EXPECT_FALSE(dispatcher.hasHandler(static_cast<zen::TargetedTouchHandler*>(button)));
    button->release();
}

TEST_F(ButtonTest, DumpShowsEnabledAndPressed) {
    Button* button = addButton();
    button->setTag(42);
    // The dump is taken mid-press, so it must show the held state and picture.
    send({zen::TouchPhase::BEGAN, kCentre});
    std::vector<Json::Value> found = findInDump(dump()["scene"], "Button");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]["enabled"].asBool());
    EXPECT_TRUE(found[0]["pressed"].asBool());
    EXPECT_EQ(found[0]["frame"].asString(), "btn_02.png");
    // Disabled during the hold, the button must still drop its pressed state on release.
    button->setEnable(false);
    send({zen::TouchPhase::ENDED, kCentre});
    found = findInDump(dump()["scene"], "Button");
    EXPECT_FALSE(found[0]["enabled"].asBool());
    EXPECT_FALSE(found[0]["pressed"].asBool());
}

}  // namespace
