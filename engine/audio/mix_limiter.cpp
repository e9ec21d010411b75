// The limiter on the mix: a block's peak sets its gain before any of its samples go out.
#include "engine/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace zen {

MixLimiter::MixLimiter(int rate, float makeupGain, float ceilingLevel, float releaseSeconds)
    : makeup(makeupGain),
      ceiling(ceilingLevel),
      gain(makeupGain),
      risePerFrame(makeupGain / std::max(1.0f, releaseSeconds * static_cast<float>(rate))) {}

void MixLimiter::process(int16_t* samples, size_t count, int channels) {
    run(samples, count, channels, 32768.0f);
}

void MixLimiter::process(float* samples, size_t count, int channels) {
    run(samples, count, channels, 1.0f);
}

template <typename T>
void MixLimiter::run(T* samples, size_t count, int channels, float fullScale) {
    if (count == 0 || channels <= 0) return;
    float peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(static_cast<float>(samples[i])));
    peak /= fullScale;
    // The gain this block allows; a lower one than now applies to the whole block, a higher one is
    // approached slowly, so the gain never pumps from block to block.
    const float allowed = peak > 0 ? std::min(makeup, ceiling / peak) : makeup;
    const size_t frames = count / static_cast<size_t>(channels);
    const float start = std::min(gain, allowed);
    const float end = std::min(allowed, start + risePerFrame * static_cast<float>(frames));
    const float step = frames > 0 ? (end - start) / static_cast<float>(frames) : 0;
    const float top = fullScale * ceiling;
    for (size_t f = 0; f < frames; ++f) {
        const float g = start + step * static_cast<float>(f + 1);
        for (int c = 0; c < channels; ++c) {
            T& s = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            s = static_cast<T>(std::clamp(static_cast<float>(s) * g, -top, top));
        }
    }
    gain = end;
}

}  // namespace zen
