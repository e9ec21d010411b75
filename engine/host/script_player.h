// Plays parsed script commands into a host session, frame by frame.
#pragma once

#include <vector>

#include "engine/host/script.h"

namespace zen {

class HostSession;

/// Each frame, before the game's step, runs the commands that are due until one has to wait: an
/// @FRAME prefix, `wait`/`frames`, or a gesture. `tap` is down in this frame and up in the next;
/// `swipe` over S seconds is down, then one move per frame for round(S / 0.02) frames, ending with up
/// at the end point. The commands after a gesture run in the frame its up is delivered.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);
    /// Delivers what is due at the session's current frame.
    void update(HostSession& session);
    /// True when every command ran and the last wait or gesture is over at `frame`.
    bool isFinished(long long frame) const;
    /// Appends commands (the harness feeds one gesture at a time).
    void append(const std::vector<ScriptCommand>& more);

  private:
    struct Gesture {
        bool active = false;
        ScriptCommand command;
        long long steps = 0;  // frames from down to up
        long long done = 0;
    };
    bool stepGesture(HostSession& session);
    /// Runs one command; false when the player must wait for a later frame.
    bool run(const ScriptCommand& command, HostSession& session);

    std::vector<ScriptCommand> commands;
    size_t next = 0;
    long long resumeFrame = 0;
    Gesture gesture;
};

/// Frames a duration takes at the director's animation interval (rounded to the nearest frame).
long long framesForSeconds(float seconds);

}  // namespace zen
