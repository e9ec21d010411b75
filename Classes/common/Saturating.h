// Integer sums that stop at the ends of the int range instead of overflowing (gold, counts, scores).
#pragma once

#include <climits>

/// a + b, held at INT_MAX or INT_MIN when the exact sum lies outside the int range.
inline int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

/// The value brought into [low, high].
inline int clampToRange(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}
