// Small helpers shared by every scene: absolute value, random numbers and the clocks.
#pragma once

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
};
