// The monkey: random input over every scene of the game, from the launch and from each scene
// `--start` knows, on one save file. Fails on a record that does not verify; the caller (tools/monkey.sh)
// also fails on crashes, sanitizer reports, hangs and "Assert error" lines.
//   zorvant_monkey EVENTS SEED SAVE_FILE
#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "SceneDirectory.h"
#include "common/Button.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/host/host_runner.h"
#include "engine/key_value_store.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/touch_dispatcher.h"
#include "engine/transition.h"
#include "harness_support.h"
#include "record_check.h"

namespace {

// One step of input, due at a frame of the session.
struct Action {
    enum Kind { TOUCH, BACK, BACKGROUND, FOREGROUND } kind = TOUCH;
    // Counted from the start of the session, not from the moment the action was planned.
    long long frame = 0;
    zen::TouchPhase phase = zen::TouchPhase::BEGAN;
    int id = 0;
    zen::Vec2 point;
};

// One object lives through all the sessions of a run. The random stream, `delivered`, `sessions`
// and `screens` carry on from one session to the next, while `session` resets the queue, the frame
// count and the budget. The frame handler drives the rest: `onFrame` runs what is due through
// `run`, then asks `plan` for the next event.
class Monkey {
  public:
    Monkey(unsigned seed) { seed48(seedParts(seed)); }

    /// Plays `events` events in one session started at `startScene` ("" for the launch); returns those
    /// left when the game ended first (the monkey confirmed the exit question, say).
    long session(const std::string& startScene, long events, const std::string& save) {
        // What is left of this is the return value, so it must count down only when an event is
        // planned.
        budget = events;
        nextEvent = 0;
        frame = 0;
        pending.clear();
        inBackground = false;
        zen::HostHooks::shared().addFrameHandler([this] { onFrame(); });
        // The game's own seed is drawn from the monkey's random stream, so the one seed on the
        // command line decides both.
        std::vector<std::string> args = {"--headless", "--save", save, "--seed",
                                         std::to_string(lrand48() % 100000)};
        if (!startScene.empty()) args.insert(args.end(), {"--start", startScene});
        // Ends once every event went out and the last ones had time to play.
        args.insert(args.end(), {"--frames", std::to_string(events * 40 + 400)});
        zen::HostEnvironment environment =
            harness::headlessGame([this](zen::Application* made) { app = made; });
        status = zen::runHost(args, environment);
        // The application belonged to the host run that has just ended, so the borrowed pointer is
        // dropped here.
        app = nullptr;
        ++sessions;
        return budget;
    }

    // The exit status of the latest session; anything but 0 stops both loops in `main`.
    int status = 0;
    long delivered = 0;
    int sessions = 0;
    std::set<std::string> screens;

  private:
    // Splits the seed into 16-bit halves, so all 32 bits count: 65537 gives 1 and 1. The array is
    // static because its address is returned.
    static unsigned short* seedParts(unsigned seed) {
        static unsigned short parts[3];
        parts[0] = 0x330e;
        parts[1] = static_cast<unsigned short>(seed & 0xffff);
        parts[2] = static_cast<unsigned short>(seed >> 16);
        return parts;
    }
    // Both ends are included: `pick(1, 8)` is 1 plus a remainder of 0 to 7. `high` must not be
    // below `low`, since `high` = `low` - 1 would divide by zero.
    static long pick(long low, long high) { return low + lrand48() % (high - low + 1); }
    static float coordinate(float span) { return static_cast<float>(drand48()) * span; }

    // Due actions run before a new event is planned, so an action added with no delay goes out on
    // the next frame, not this one.
    void onFrame() {
        ++frame;
        noteScreen();
        // Looks only at the front, which is why the queue must stay sorted by frame.
        while (!pending.empty() && pending.front().frame <= frame) {
            run(pending.front());
            pending.pop_front();
        }
        // The 50 extra frames let the last event play out before the game is told to end.
        if (pending.empty() && budget == 0 && frame >= nextEvent + 50) zen::Director::shared().end();
        // Waiting for an empty queue keeps events from overlapping: a trip to the background is
        // over before anything else is planned. The budget counts plans, so a swipe of many
        // touches costs one.
        if (pending.empty() && budget > 0 && frame >= nextEvent) {
            --budget;
            ++delivered;
            plan();
            nextEvent = frame + pick(1, 8);
        }
    }

    // The kinds of layer on the running scene (screens and dialogs), by their class names.
    void noteScreen() {
        zen::Scene* scene = zen::Director::shared().getRunningScene();
        // Looks at every tenth frame only, and skips transitions, which are scenes of their own
        // wrapped around the change of screen.
        if (!scene || frame % 10 != 0 || dynamic_cast<zen::TransitionScene*>(scene)) return;
        for (zen::Node* child : scene->getChildren()) {
            if (!dynamic_cast<zen::Layer*>(child)) continue;
            int failed = 0;
            char* name = abi::__cxa_demangle(typeid(*child).name(), nullptr, nullptr, &failed);
            if (failed == 0 && name) screens.insert(name);
            // The demangled name is allocated with malloc and belongs to the caller; freeing null
            // after a failure does nothing.
            std::free(name);
        }
    }

    // Visible, enabled buttons anywhere in the running scene, by their world position.
    std::vector<zen::Vec2> buttons() {
        std::vector<zen::Vec2> found;
        std::vector<zen::Node*> open;
        if (zen::Scene* scene = zen::Director::shared().getRunningScene()) open.push_back(scene);
        while (!open.empty()) {
            zen::Node* node = open.back();
            open.pop_back();
            // Skipping a hidden node also skips everything below it, so a visible button under a
            // hidden parent is not found.
            if (!node->isVisible()) continue;
            if (auto* button = dynamic_cast<Button*>(node))
                if (button->isEnable()) found.push_back(button->convertToWorldSpaceAR(zen::Vec2()));
            for (zen::Node* child : node->getChildren()) open.push_back(child);
        }
        return found;
    }

    // Turns a delay into a frame of the session and appends without sorting. Callers must add in
    // order of delay or sort afterwards.
    void add(Action::Kind kind, long long after, zen::TouchPhase phase = zen::TouchPhase::BEGAN, int id = 0,
             zen::Vec2 point = zen::Vec2()) {
        Action action;
        action.kind = kind;
        action.frame = frame + after;
        action.phase = phase;
        action.id = id;
        action.point = point;
        pending.push_back(action);
    }

    // Planned at frame 10 with a delay of 1, both halves fall due at frame 11 and run in the same
    // call, the press first because it was queued first.
    void tap(zen::Vec2 at, int id = 0) {
        add(Action::TOUCH, 0, zen::TouchPhase::BEGAN, id, at);
        add(Action::TOUCH, pick(1, 4), zen::TouchPhase::ENDED, id, at);
    }

    void plan() {
        // Out of 100: 55 aim at a button, 10 tap anywhere, 8 swipe, 12 send a muddle of touches, 5
        // press back, 3 visit the background, 4 tap extreme points and 3 do nothing.
        const long roll = pick(0, 99);
        if (roll < 55) {
            std::vector<zen::Vec2> found = buttons();
            // An empty list must not reach `pick`, whose range would then be 0 to -1; the tap goes
            // anywhere on the 480 by 320 area instead.
            if (!found.empty()) {
                zen::Vec2 at = found[static_cast<size_t>(pick(0, static_cast<long>(found.size()) - 1))];
                // Moves the tap up to 5 points either way on each axis, so it need not land on the
                // button's exact position.
                tap(zen::Vec2(at.x + coordinate(10) - 5, at.y + coordinate(10) - 5));
                return;
            }
            tap(zen::Vec2(coordinate(480), coordinate(320)));
        } else if (roll < 65) {
            tap(zen::Vec2(coordinate(480), coordinate(320)));
        } else if (roll < 73) {
            const zen::Vec2 from(coordinate(480), coordinate(320)), to(coordinate(480), coordinate(320));
            const long steps = pick(1, 12);
            add(Action::TOUCH, 0, zen::TouchPhase::BEGAN, 0, from);
            // With 4 steps the moves go to 1/4, 1/2, 3/4 and the whole of the way, so the finger
            // is already at `to` when it lifts.
            for (long i = 1; i <= steps; ++i)
                add(Action::TOUCH, i, zen::TouchPhase::MOVED, 0,
                    from + (to - from) * (float(i) / float(steps)));
            add(Action::TOUCH, steps + 1, zen::TouchPhase::ENDED, 0, to);
        } else if (roll < 85) {
            // Several fingers, stray ids and phases out of order: ups without downs, cancels, repeats.
            const long count = pick(1, 6);
            for (long i = 0; i < count; ++i) {
                const auto phase = static_cast<zen::TouchPhase>(pick(0, 3));
                add(Action::TOUCH, pick(0, 6), phase, static_cast<int>(pick(0, 12)),
                    zen::Vec2(coordinate(480), coordinate(320)));
            }
            // The delays were drawn at random, and `onFrame` needs them in order. The queue was
            // empty before this event, so nothing else is reshuffled.
            std::sort(pending.begin(), pending.end(),
                      [](const Action& a, const Action& b) { return a.frame < b.frame; });
        } else if (roll < 90) {
            add(Action::BACK, 0);
        } else if (roll < 93) {
            add(Action::BACKGROUND, 0);
            add(Action::FOREGROUND, pick(1, 30));
        } else if (roll < 97) {
            // Points outside the screen, on and next to its edges, and close to the limits of a
            // float.
            static const float far[] = {-1e6f, -480, -1, 0, 480, 481, 1e4f, 3.4e38f, -3.4e38f};
            const size_t n = sizeof far / sizeof far[0];
            tap(zen::Vec2(far[pick(0, n - 1)], far[pick(0, n - 1)]), static_cast<int>(pick(0, 3)));
        }
        // Otherwise nothing: the scene runs on for a while.
    }

    void run(const Action& action) {
        zen::Director& director = zen::Director::shared();
        switch (action.kind) {
            case Action::TOUCH:
                // Touches and back presses that fall due in the background are dropped, not kept
                // for later.
                if (!inBackground)
                    director.getTouchDispatcher().dispatch(action.phase, {{action.id, action.point}});
                break;
            case Action::BACK:
                if (!inBackground) director.dispatchBackKey();
                break;
            case Action::BACKGROUND:
                // With the matching test in the foreground case, this keeps the two calls strictly
                // alternating, whatever the queue holds.
                if (inBackground || !app) break;
                inBackground = true;
                // Touches still held are cancelled before the application hears that it is going
                // to the background.
                director.getTouchDispatcher().cancelAll();
                app->onEnterBackground();
                break;
            case Action::FOREGROUND:
                if (!inBackground || !app) break;
                inBackground = false;
                app->onEnterForeground();
                break;
        }
    }

    zen::Application* app = nullptr;
    std::deque<Action> pending;
    long budget = 0;
    long long frame = 0, nextEvent = 0;
    bool inBackground = false;
};

}  // namespace

int main(int argc, char** argv) {
    harness::Arguments arguments;
    if (!harness::readArguments(argc, argv, "zorvant_monkey EVENTS SEED SAVE_FILE", "monkey", "events",
                                arguments))
        return 2;
    Monkey monkey(arguments.seed);
    // The launch first, then every scene that can be started by name, on the same progress.
    std::vector<std::string> starts = {""};
    for (const std::string& name : SceneDirectory::names()) starts.push_back(name);
    // The last start takes the remainder: 100 events over 7 starts give 14 to each of the first
    // six and 16 to the last. Each start gets at least one, so a small count can be exceeded.
    const long share = std::max(1L, arguments.count / static_cast<long>(starts.size()));
    for (size_t i = 0; i < starts.size() && monkey.status == 0; ++i) {
        const long these =
            i + 1 == starts.size() ? std::max(1L, arguments.count - share * long(starts.size() - 1)) : share;
        // An exit ends the game early; it starts again where it was and takes the rest.
        for (long left = these; left > 0 && monkey.status == 0;)
            left = monkey.session(starts[i], left, arguments.path);
        std::string why;
        // Checked even when the game exited with an error, so a bad record is reported ahead of
        // the exit status.
        if (!harness::recordVerifies(arguments.path, why)) {
            std::printf("monkey: FAILED: the record does not verify after the session at '%s': %s\n",
                        starts[i].empty() ? "launch" : starts[i].c_str(), why.c_str());
            return 1;
        }
    }
    if (monkey.status != 0) {
        std::printf("monkey: FAILED: the game exited with status %d\n", monkey.status);
        return 1;
    }
    std::string reached;
    for (const std::string& screen : monkey.screens) reached += " " + screen;
    std::printf(
        "monkey: %ld events delivered in %d runs of the game from %zu starts; %zu screens reached:%s\n",
        monkey.delivered, monkey.sessions, starts.size(), monkey.screens.size(), reached.c_str());
    return 0;
}
