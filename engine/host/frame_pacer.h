// The game's fixed steps on a display with a rate of its own (60, 90, 120 Hz): which display frames run
// steps, and where between the last two steps the picture shown lies.
#pragma once

namespace zen {

/// Paces fixed game steps by a display's frame times. The picture follows the display exactly one step
/// behind the game: each display frame shows the game as it was one step before the frame's time, part
/// way between the last two steps, so motion is even whatever the display's rate. The steps themselves
/// are the same as when every step is shown whole.
class FramePacer {
  public:
    /// What a display frame does.
    struct Frame {
        /// Steps to run now.
        int steps = 0;
        /// Where the picture lies from the step before the last (0) to the last one (1).
        float between = 1;
    };
    /// At most `mostSteps` steps of `stepMs` in one display frame: after a longer stall (a hidden tab, a
    /// slow frame) the pace starts afresh from the last step, shown whole.
    FramePacer(double stepMs, int mostSteps) : step(stepMs), most(mostSteps) {}
    /// For the display frame at `nowMs` (its own clock, e.g. the browser's frame time).
    Frame frameAt(double nowMs);
    /// The next frame starts afresh (a held game, a changed step).
    void restart() { started = false; }
    void setStep(double stepMs) { step = stepMs; }

  private:
    double step;
    int most;
    bool started = false;
    double nextDue = 0;
};

}  // namespace zen
