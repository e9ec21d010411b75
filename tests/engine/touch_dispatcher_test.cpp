// Touch dispatch: priorities, claiming, swallowing, multi-touch sets, changes during a dispatch.
#include "engine/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zen;

namespace {

using Log = std::vector<std::string>;

// Records each call as one line in a log that several handlers share, so a test can check the
// order between handlers as well as the calls each one got. It answers every began with the
// current value of `claims`.
class Targeted : public TargetedTouchHandler {
  public:
    Targeted(std::string handlerName, Log& sharedLog, bool claim = true)
        : name(std::move(handlerName)), log(sharedLog), claims(claim) {}
    // The order matters here: the line is logged first, then the hook runs, and only then is
    // `claims` read. A hook can therefore decide the claim touch by touch, and whatever it
    // triggers inside the dispatcher is logged after this began.
    bool onTouchBegan(Touch* touch) override {
        note("began", touch);
        if (onBegan) onBegan(touch);
        return claims;
    }
    void onTouchMoved(Touch* touch) override { note("moved", touch); }
    void onTouchEnded(Touch* touch) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch) override { note("cancelled", touch); }
    void note(const char* what, Touch* touch) {
        log.push_back(name + ":" + what + " " + std::to_string(touch->getId()));
    }

    std::string name;
    // A reference, so the log has to outlive the handler; handlers given the same log interleave
    // their lines in it.
    Log& log;
    bool claims;
    // Empty unless a test sets it, and calling an empty std::function throws, hence the check
    // before the call.
    std::function<void(Touch*)> onBegan;
};

// The counterpart for handlers that get whole sets of touches.
class Multi : public MultiTouchHandler {
  public:
    Multi(std::string handlerName, Log& sharedLog) : name(std::move(handlerName)), log(sharedLog) {}
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        note("began", touches);
        if (onBegan) onBegan();
    }
    void onTouchesMoved(const std::vector<Touch*>& touches) override { note("moved", touches); }
    void onTouchesEnded(const std::vector<Touch*>& touches) override { note("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch*>& touches) override { note("cancelled", touches); }
    // Puts all ids of one call on one line, so "m1:began 1 3" is a single call with two touches,
    // while two calls would leave two lines.
    void note(const char* what, const std::vector<Touch*>& touches) {
        std::string line = name + ":" + what;
        for (Touch* touch : touches) line += " " + std::to_string(touch->getId());
        log.push_back(line);
    }
    std::string name;
    Log& log;
    std::function<void()> onBegan;
};

class TouchDispatcherTest : public ::testing::Test {
  protected:
    // Sends one dispatch holding all the ids, in the given order and at the same point; tests that
    // care about locations call dispatch themselves.
    void send(TouchPhase phase, std::vector<int> ids, Vec2 at = Vec2(1, 2)) {
        std::vector<std::pair<int, Vec2>> points;
        for (int id : ids) points.emplace_back(id, at);
        dispatcher.dispatch(phase, points);
    }
    // googletest builds a new fixture for each test, so handlers and live touches never carry over
    // from one test to the next.
    TouchDispatcher dispatcher;
    Log log;
};

// Added in the order 5, 1, -1, 1: lower numbers are asked first, and the two handlers at 1 keep
// the order they were added in. All of them decline, otherwise the first swallowing claim would
// hide the rest.
TEST_F(TouchDispatcherTest, TargetedHandlersAreAskedByPriorityThenRegistration) {
    Targeted late("p5", log, false), first("p-1", log, false), one("p1", log, false),
        oneAgain("p1b", log, false);
    dispatcher.addTargetedHandler(&late, 5, true);
    dispatcher.addTargetedHandler(&one, 1, true);
    dispatcher.addTargetedHandler(&first, -1, true);
    dispatcher.addTargetedHandler(&oneAgain, 1, true);
    send(TouchPhase::BEGAN, {0});
    EXPECT_EQ(log, (Log{"p-1:began 0", "p1:began 0", "p1b:began 0", "p5:began 0"}));
}

// Runs one finger through down, move and up for three combinations of claim and swallow. A
// swallowing claim keeps the touch from everyone behind; a claim without swallowing shares it; a
// declined touch passes on whatever the swallow flag says, and the decliner hears nothing more of
// it.
TEST_F(TouchDispatcherTest, ClaimingAndSwallowingDecideWhoSeesTheRest) {
    struct Case {
        const char* name;
        bool firstClaims, firstSwallows;
        Log expected;
    };
    const Case cases[] = {
        {"swallowed", true, true, {"front:began 0", "front:moved 0", "front:ended 0"}},
        {"claimed, shared",
         true,
         false,
         {"front:began 0", "back:began 0", "multi:began 0", "front:moved 0", "back:moved 0", "multi:moved 0",
          "front:ended 0", "back:ended 0", "multi:ended 0"}},
        {"declined",
         false,
         true,
         {"front:began 0", "back:began 0", "multi:began 0", "back:moved 0", "multi:moved 0", "back:ended 0",
          "multi:ended 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log caseLog;
        TouchDispatcher local;
        Targeted front("front", caseLog, c.firstClaims), back("back", caseLog, true);
        Multi multi("multi", caseLog);
        local.addMultiTouchHandler(&multi, -5);  // multi-touch handlers always come after targeted ones
        local.addTargetedHandler(&front, 1, c.firstSwallows);
        // Claims without swallowing, so the multi-touch handler behind it still gets the touch
        // whenever front lets it through.
        local.addTargetedHandler(&back, 2, false);
        local.dispatch(TouchPhase::BEGAN, {{0, Vec2(1, 1)}});
        local.dispatch(TouchPhase::MOVED, {{0, Vec2(2, 2)}});
        local.dispatch(TouchPhase::ENDED, {{0, Vec2(2, 2)}});
        EXPECT_EQ(caseLog, c.expected);
        // The end has to drop the touch even when several handlers were following it.
        EXPECT_EQ(local.liveTouchCount(), 0u);
    }
}

// Only touch 2 is claimed and swallowed, so the multi-touch handlers get the set {1, 3} and picky
// alone follows 2.
TEST_F(TouchDispatcherTest, MultiTouchHandlersGetTheUnswallowedTouchesAsOneSet) {
    Targeted picky("picky", log, false);
    // Rewrites the answer for each touch before onTouchBegan returns it: false for 1, true for 2,
    // false for 3.
    picky.onBegan = [&picky](Touch* touch) { picky.claims = touch->getId() == 2; };
    Multi first("m1", log), second("m2", log);
    dispatcher.addTargetedHandler(&picky, 0, true);
    dispatcher.addMultiTouchHandler(&second, 3);
    // Registered after m2 but with priority 0 against 3, so m1 is called first: priority orders
    // the multi-touch handlers too.
    dispatcher.addMultiTouchHandler(&first, 0);
    send(TouchPhase::BEGAN, {1, 2, 3});
    send(TouchPhase::MOVED, {1, 2, 3});
    // Cancels one finger of three. Picky hears nothing, since its touch is not in this dispatch,
    // and 1 and 2 stay live for the end that follows.
    send(TouchPhase::CANCELLED, {3});
    send(TouchPhase::ENDED, {1, 2});
    // Within one dispatch the targeted handlers are finished with all touches before the first set
    // goes out: picky is asked about 1, 2 and 3 before m1 sees anything.
    EXPECT_EQ(log, (Log{"picky:began 1", "picky:began 2", "picky:began 3", "m1:began 1 3", "m2:began 1 3",
                        "picky:moved 2", "m1:moved 1 3", "m2:moved 1 3", "m1:cancelled 3", "m2:cancelled 3",
                        "picky:ended 2", "m1:ended 1", "m2:ended 1"}));
}

// The watcher copies the three locations out on each move, so the values checked at the end are
// those of the last move.
TEST_F(TouchDispatcherTest, TouchesKeepStartPreviousAndCurrentLocations) {
    Vec2 start, previous, current;
    struct Watcher : TargetedTouchHandler {
        Vec2 *start, *previous, *current;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchMoved(Touch* t) override {
            *start = t->getStartLocation();
            *previous = t->getPreviousLocation();
            *current = t->getLocation();
        }
    } watcher;
    watcher.start = &start;
    watcher.previous = &previous;
    watcher.current = &current;
    dispatcher.addTargetedHandler(&watcher, 0, true);
    dispatcher.dispatch(TouchPhase::BEGAN, {{4, Vec2(10, 20)}});
    dispatcher.dispatch(TouchPhase::MOVED, {{4, Vec2(30, 40)}});
    // The second move is what tells start from previous: after one move both would be (10, 20),
    // after two they are (10, 20) and (30, 40).
    dispatcher.dispatch(TouchPhase::MOVED, {{4, Vec2(50, 60)}});
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(previous, Vec2(30, 40));
    EXPECT_EQ(current, Vec2(50, 60));
}

// A handler added from inside a callback counts as registered at once, yet is not called in the
// running dispatch.
TEST_F(TouchDispatcherTest, HandlersAddedDuringADispatchStartWithTheNextOne) {
    Targeted added("added", log, true), adder("adder", log, false);
    Multi multiAdded("multiAdded", log);
    adder.onBegan = [&](Touch*) {
        // Priority -10 sorts ahead of the handler now running, so the next dispatch must begin
        // with it.
        dispatcher.addTargetedHandler(&added, -10, true);
        dispatcher.addMultiTouchHandler(&multiAdded, 0);
        EXPECT_TRUE(dispatcher.hasHandler(&added));
    };
    dispatcher.addTargetedHandler(&adder, 0, true);
    send(TouchPhase::BEGAN, {0});
    EXPECT_EQ(log, (Log{"adder:began 0"}));
    log.clear();
    // Without this the next down could run the hook and add both handlers again.
    adder.onBegan = nullptr;
    // A new id is needed, because touch 0 has not ended and a second down of a live finger is
    // ignored.
    send(TouchPhase::BEGAN, {1});
    // The added handler comes first, claims touch 1 and swallows it, so neither adder nor
    // multiAdded logs a line.
    EXPECT_EQ(log, (Log{"added:began 1"}));
}

// Removal takes effect within the running dispatch: the handlers still waiting for touch 0 are
// skipped, and the one removing itself can finish its own callback.
TEST_F(TouchDispatcherTest, HandlersRemovedDuringADispatchGetNoMoreCalls) {
    Targeted remover("remover", log, false), removed("removed", log, true);
    Multi multi("multi", log);
    remover.onBegan = [&](Touch*) {
        dispatcher.removeHandler(&removed);
        dispatcher.removeHandler(&multi);
        dispatcher.removeHandler(&remover);  // itself too
    };
    dispatcher.addTargetedHandler(&remover, 0, true);
    dispatcher.addTargetedHandler(&removed, 1, true);
    dispatcher.addMultiTouchHandler(&multi, 0);
    send(TouchPhase::BEGAN, {0});
    EXPECT_EQ(log, (Log{"remover:began 0"}));
    EXPECT_FALSE(dispatcher.hasHandler(&removed));
    EXPECT_FALSE(dispatcher.hasHandler(&remover));
    EXPECT_FALSE(dispatcher.hasHandler(&multi));
    send(TouchPhase::ENDED, {0});
    send(TouchPhase::BEGAN, {1});
    // The log was not cleared, so the one line is still the began from the first dispatch; neither
    // the end of 0 nor the down of 1 reached anyone.
    EXPECT_EQ(log.size(), 1u);
}

// A handler removed and added back within one dispatch is treated as new: it misses the rest of
// that dispatch, then takes part with its new priority.
TEST_F(TouchDispatcherTest, RemovingAndAddingAgainDuringADispatchKeepsTheHandler) {
    Targeted toggler("toggler", log, false), other("other", log, false);
    toggler.onBegan = [&](Touch*) {
        dispatcher.removeHandler(&other);
        // Moves it from 1 to -1, which is why it is asked before toggler on the next down.
        dispatcher.addTargetedHandler(&other, -1, true);
    };
    dispatcher.addTargetedHandler(&toggler, 0, true);
    dispatcher.addTargetedHandler(&other, 1, true);
    send(TouchPhase::BEGAN, {0});
    EXPECT_EQ(log, (Log{"toggler:began 0"}));
    log.clear();
    toggler.onBegan = nullptr;
    send(TouchPhase::BEGAN, {1});
    EXPECT_EQ(log, (Log{"other:began 1", "toggler:began 1"}));
}

TEST_F(TouchDispatcherTest, DisabledDispatchDeliversNothingAndCancelAllEndsLiveTouches) {
    Targeted claimer("claimer", log, true);
    Multi multi("multi", log);
    dispatcher.addTargetedHandler(&claimer, 0, false);
    dispatcher.addMultiTouchHandler(&multi, 0);
    // The claimer does not swallow, so both touches are live for it and for the multi-touch
    // handler as well.
    send(TouchPhase::BEGAN, {7, 8});
    log.clear();
    dispatcher.setDispatchEnabled(false);
    send(TouchPhase::MOVED, {7});
    // A down while disabled starts no touch: 9 is absent from the cancels below.
    send(TouchPhase::BEGAN, {9});
    EXPECT_TRUE(log.empty());
    // Works while dispatch is still disabled. The targeted handler gets one call for each touch,
    // the multi-touch handler one call with the whole set.
    dispatcher.cancelAll();
    EXPECT_EQ(log, (Log{"claimer:cancelled 7", "claimer:cancelled 8", "multi:cancelled 7 8"}));
    EXPECT_EQ(dispatcher.liveTouchCount(), 0u);
    dispatcher.setDispatchEnabled(true);
    log.clear();
    send(TouchPhase::ENDED, {7});  // already over: ignored
    EXPECT_TRUE(log.empty());
}

// Touch 0 is already claimed by both handlers when the down of touch 1 cancels everything from
// inside the first handler's callback.
TEST_F(TouchDispatcherTest, ACancelFromInsideAHandlerIsSafe) {
    Targeted canceller("canceller", log, true), next("next", log, true);
    canceller.onBegan = [&](Touch* touch) {
        if (touch->getId() == 1) dispatcher.cancelAll();
    };
    dispatcher.addTargetedHandler(&canceller, 0, false);
    dispatcher.addTargetedHandler(&next, 1, false);
    send(TouchPhase::BEGAN, {0});
    send(TouchPhase::BEGAN, {1});
    // Both claimers of 0 are told of its cancel. Touch 1 yields no cancel, since its claim had not
    // been returned yet, and next is never asked about it.
    EXPECT_EQ(log, (Log{"canceller:began 0", "next:began 0", "canceller:began 1", "canceller:cancelled 0",
                        "next:cancelled 0"}));
    EXPECT_EQ(dispatcher.liveTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, ASecondDownOfALiveFingerAndUnknownFingersAreIgnored) {
    Targeted claimer("claimer", log, true);
    dispatcher.addTargetedHandler(&claimer, 0, true);
    send(TouchPhase::BEGAN, {0});
    send(TouchPhase::BEGAN, {0});
    send(TouchPhase::MOVED, {5});
    send(TouchPhase::ENDED, {5});
    EXPECT_EQ(log, (Log{"claimer:began 0"}));
    // Still the one touch from the first down: the repeated down added none, and the unknown
    // finger 5 neither started nor ended one.
    EXPECT_EQ(dispatcher.liveTouchCount(), 1u);
}

// The handler declines, so a second entry would be asked too and log a second began for the same
// down.
TEST_F(TouchDispatcherTest, AddingTheSameHandlerTwiceKeepsOneEntry) {
    Targeted once("once", log, false);
    dispatcher.addTargetedHandler(&once, 0, true);
    dispatcher.addTargetedHandler(&once, 3, true);
    send(TouchPhase::BEGAN, {0});
    EXPECT_EQ(log, (Log{"once:began 0"}));
    dispatcher.removeAllHandlers();
    EXPECT_FALSE(dispatcher.hasHandler(&once));
}

}  // namespace

namespace {

// What a game sees of one finger: the sum of the steps its moves gave (a game that follows moves
// alone), where the end said the finger lifted (a game that reads the lift), and the previous location
// on the end against the location delivered before it.
struct FingerView {
    Vec2 followed;
    Vec2 lift;
    Vec2 previousAtEnd;
    // Set by began and moved but not by ended, so at the end it still holds what was delivered
    // before it.
    Vec2 lastDelivered;
    int ends = 0;

    void began(Touch* touch) { lastDelivered = touch->getLocation(); }
    void moved(Touch* touch) {
        // The steps telescope: from (10, 10), moves to (30, 10) and (60, 20) add (20, 0) and (30,
        // 10), which is (50, 10).
        followed = followed + (touch->getLocation() - touch->getPreviousLocation());
        lastDelivered = touch->getLocation();
    }
    void ended(Touch* touch) {
        followed = followed + (touch->getLocation() - touch->getPreviousLocation());
        lift = touch->getLocation();
        previousAtEnd = touch->getPreviousLocation();
        ++ends;
    }
};

// The claim is required: a targeted handler that declines gets no moves and no end.
struct TargetedView : TargetedTouchHandler, FingerView {
    bool onTouchBegan(Touch* touch) override {
        began(touch);
        return true;
    }
    void onTouchMoved(Touch* touch) override { moved(touch); }
    void onTouchEnded(Touch* touch) override { ended(touch); }
};

// Reads just the first touch of a set, which is enough because a stroke uses a single finger.
struct MultiView : MultiTouchHandler, FingerView {
    void onTouchesBegan(const std::vector<Touch*>& touches) override { began(touches.front()); }
    void onTouchesMoved(const std::vector<Touch*>& touches) override { moved(touches.front()); }
    void onTouchesEnded(const std::vector<Touch*>& touches) override { ended(touches.front()); }
    void onTouchesCancelled(const std::vector<Touch*>&) override {}
};

struct Stroke {
    const char* name;
    std::vector<Vec2> moves;  // after the down at (10, 10)
    Vec2 lift;
};

// googletest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Stroke& stroke, std::ostream* out) {
    *out << stroke.name;
}

class StrokeTest : public ::testing::TestWithParam<Stroke> {
  protected:
    // The handlers must be registered before this runs, as the down is sent here.
    void play() {
        const Stroke& stroke = GetParam();
        dispatcher.dispatch(TouchPhase::BEGAN, {{7, Vec2(10, 10)}});
        for (Vec2 at : stroke.moves) dispatcher.dispatch(TouchPhase::MOVED, {{7, at}});
        dispatcher.dispatch(TouchPhase::ENDED, {{7, stroke.lift}});
        EXPECT_EQ(dispatcher.liveTouchCount(), 0u);
    }
    static void check(const FingerView& view) {
        const Stroke& stroke = GetParam();
        const Vec2 whole = stroke.lift - Vec2(10, 10);
        // Following the moves alone (the end adds nothing, it is a step of zero) gives the whole drag.
        EXPECT_EQ(view.followed, whole);
        EXPECT_EQ(view.lift, stroke.lift);
        // With the next check this means a move to the lift point came before the end. In
        // "lift_away_from_the_last_move" the moves stop at (60, 20), yet lastDelivered must be
        // (90, 25), which takes one more move with a step of (30, 5).
        EXPECT_EQ(view.previousAtEnd, view.lastDelivered);
        EXPECT_EQ(view.previousAtEnd, stroke.lift);
        EXPECT_EQ(view.ends, 1);
    }
    TouchDispatcher dispatcher;
};

TEST_P(StrokeTest, AFollowerOfMovesSeesTheWholeDragAndTheLiftIsWhereTheFingerRose) {
    TargetedView targeted;
    // Does not swallow, so both views follow the same finger in the same run.
    dispatcher.addTargetedHandler(&targeted, 0, false);
    MultiView multi;
    dispatcher.addMultiTouchHandler(&multi, 0);
    play();
    check(targeted);
    check(multi);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeTest,
    ::testing::Values(Stroke{"lift_at_the_last_move", {Vec2(30, 10), Vec2(60, 20)}, Vec2(60, 20)},
                      Stroke{"lift_away_from_the_last_move", {Vec2(30, 10), Vec2(60, 20)}, Vec2(90, 25)},
                      Stroke{"lift_back_at_the_start", {Vec2(40, 40)}, Vec2(10, 10)},
                      Stroke{"tap", {}, Vec2(10, 10)}, Stroke{"lift_away_without_a_move", {}, Vec2(80, 10)},
                      Stroke{"moves_to_the_same_point", {Vec2(50, 10), Vec2(50, 10)}, Vec2(50, 10)}),
    [](const ::testing::TestParamInfo<Stroke>& info) { return std::string(info.param.name); });

}  // namespace
