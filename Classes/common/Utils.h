// Small helpers shared by every scene: absolute value, random numbers, the clocks, frame animations
// from sprite-sheet frames and pausing a whole node tree.
#pragma once

namespace zen {
class FrameAnimation;
class Node;
}  // namespace zen

class Utils {
  public:
    /// x when x > 0, otherwise -x.
    static float getABS(float x);
    /// A random integer in [a, b], both ends included (a <= b), from the process's lrand48 sequence.
    static int getRand(int a, int b);
    /// Seconds since 1970 from the engine's time of day.
    static long secondNow();
    /// Milliseconds on a clock that wraps every 10000 s; only differences of two readings mean anything.
    static long millionSecondNow();
    /// An animation action over the frames "PREFIX_SS.png" .. (SS = start .. start + count - 1), at
    /// `fps` frames per second; the animation is cached under "PREFIX_SS-CC" and the first call for
    /// a name fixes its speed. Autoreleased; the frames' sheets must be loaded.
    static zen::FrameAnimation* getAnimate(const char* prefix, int count, float fps, int start);
    /// The same at 12 frames per second.
    static zen::FrameAnimation* getAnimate(const char* prefix, int count, int start);
    /// Pauses (true) or resumes (false) the timers and actions of the node and of every node below it.
    static void pauseAndResumeAll(zen::Node* node, bool pause);
};
