// Where the sweeping hand of the throwing games (4 and 5) will be: it goes from end to end of the
// bottom edge in 1.5 s and back, so its place a moment ahead follows from two looks at it.
#pragma once

#include <cmath>

#include "autoplay/SceneBot.h"

namespace handsweep {

/// Seconds for one way across.
constexpr float SWEEP_SECONDS = 1.5f;

/// The hand's x `ahead` seconds after `seen`, told its way by `before` (an earlier sight); null
/// sprites leave it where it was seen. The hand turns at half its width from either edge of `width`.
inline float predictX(const SeenSprite* seen, const SeenSprite* before, float ahead, float width) {
    if (!seen) return width / 2;
    const float low = seen->size.width / 2, high = width - seen->size.width / 2, span = high - low;
    if (span <= 0) return seen->position.x;
    const bool rightwards = !before || seen->position.x >= before->position.x;
    float along = (rightwards ? seen->position.x - low : span + (high - seen->position.x)) +
                  span / SWEEP_SECONDS * ahead;
    along = std::fmod(along, 2 * span);
    return along <= span ? low + along : high - (along - span);
}

}  // namespace handsweep
