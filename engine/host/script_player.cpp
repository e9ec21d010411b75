// The script player: commands, waits and multi-frame gestures fed into the session's input.
#include "engine/host/script_player.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/host/host_session.h"

namespace zen {

// Turns a command list into touches and session calls, one update per frame. Each update first
// advances the running gesture, then holds until resumeFrame, then runs commands from next onward
// until one has to wait. A wait lives in resumeFrame and a gesture in its own struct, so next
// already points past the command that started either. Durations become frame counts here, at the
// director's current interval: 0.5 seconds at 0.02 gives 25.
long long framesForSeconds(float seconds) {
    const float interval = Director::shared().getAnimationInterval();
    if (seconds <= 0 || interval <= 0) return 0;
    // Held below any sum with a frame count that could overflow; scripts stay far below this anyway.
    const double frames = std::min(static_cast<double>(seconds) / interval, 1e15);
    return std::llround(frames);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> list) : commands(std::move(list)) {}

void ScriptPlayer::append(const std::vector<ScriptCommand>& more) {
    commands.insert(commands.end(), more.begin(), more.end());
}

// A trailing wait counts too: after a last `frames 3` run at frame 10 this turns true at frame 13.
bool ScriptPlayer::isFinished(long long frame) const {
    return next >= commands.size() && !gesture.active && frame >= resumeFrame;
}

void ScriptPlayer::update(HostSession& session) {
    // A gesture that ends in this step falls through, so the commands after it run in the same
    // frame.
    if (gesture.active && !stepGesture(session)) return;
    if (session.getFrame() < resumeFrame) return;
    while (next < commands.size()) {
        const ScriptCommand& command = commands[next];
        // The command stays at next and is tried again on the next update; no prefix (-1) or a
        // frame already past runs at once.
        if (command.atFrame > session.getFrame()) return;
        ++next;
        if (!run(command, session)) return;
    }
}

bool ScriptPlayer::stepGesture(HostSession& session) {
    const ScriptCommand& command = gesture.command;
    ++gesture.done;
    if (command.kind == ScriptCommand::Kind::TAP) {
        session.touch(TouchPhase::ENDED, 0, command.point);
        gesture.active = false;
        return true;
    }
    // With 5 steps the moves land at 0.2, 0.4, 0.6 and 0.8 of the way; the fifth uses endPoint
    // itself, free of rounding, and lifts in the same frame.
    const float t = static_cast<float>(gesture.done) / static_cast<float>(gesture.steps);
    const Vec2 at = command.point + (command.endPoint - command.point) * t;
    if (gesture.done < gesture.steps) {
        session.touch(TouchPhase::MOVED, 0, at);
        return false;
    }
    session.touch(TouchPhase::MOVED, 0, command.endPoint);
    session.touch(TouchPhase::ENDED, 0, command.endPoint);
    gesture.active = false;
    return true;
}

bool ScriptPlayer::run(const ScriptCommand& command, HostSession& session) {
    using Kind = ScriptCommand::Kind;
    const long long frame = session.getFrame();
    switch (command.kind) {
        case Kind::WAIT:
            resumeFrame = frame + framesForSeconds(command.seconds);
            // A wait that rounds to 0 frames, such as 0.005 seconds at 0.02, does not hold up the
            // next command.
            return resumeFrame <= frame;
        case Kind::FRAMES:
            resumeFrame = frame + command.count;
            return command.count == 0;
        case Kind::TAP:
        case Kind::SWIPE:
            session.touch(TouchPhase::BEGAN, 0, command.point);
            gesture.active = true;
            // Copied, because append may reallocate the list while the gesture is still running.
            gesture.command = command;
            // At least one step keeps the division in stepGesture away from zero and the up out of
            // the down's frame.
            gesture.steps = std::max(1LL, framesForSeconds(command.seconds));
            gesture.done = 0;
            return false;
        case Kind::DOWN:
            session.touch(TouchPhase::BEGAN, command.id, command.point);
            return true;
        case Kind::MOVE:
            session.touch(TouchPhase::MOVED, command.id, command.point);
            return true;
        case Kind::UP:
            session.touch(TouchPhase::ENDED, command.id, command.point);
            return true;
        case Kind::CANCEL:
            session.touch(TouchPhase::CANCELLED, command.id, command.point);
            return true;
        case Kind::BACK:
            session.backKey();
            return true;
        case Kind::BACKGROUND:
            session.enterBackground();
            return true;
        case Kind::FOREGROUND:
            session.enterForeground();
            return true;
        case Kind::SYSTIME:
            session.systemTime(command.count);
            return true;
        case Kind::DUMP:
            session.writeDump(command.path);
            return true;
        case Kind::SCREENSHOT:
            session.writeScreenshot(command.path);
            return true;
        case Kind::QUIT:
            session.quit();
            return false;
    }
    return true;
}

}  // namespace zen
