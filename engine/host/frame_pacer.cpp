// A display frame's steps and where its picture lies between them.
#include "engine/host/frame_pacer.h"

namespace zen {

FramePacer::Frame FramePacer::frameAt(double nowMs) {
    if (!started) {
        started = true;
        nextDue = nowMs;
    }
    Frame frame;
    while (frame.steps < most && nowMs >= nextDue) {
        ++frame.steps;
        nextDue += step;
    }
    if (nowMs >= nextDue) {
        // Behind by more than the frame may catch up: the last step is shown as it is.
        nextDue = nowMs;
        frame.between = 1;
        return frame;
    }
    // The last step was due at nextDue - step; the picture shows the game one step before now.
    frame.between = static_cast<float>(1 - (nextDue - nowMs) / step);
    return frame;
}

}  // namespace zen
