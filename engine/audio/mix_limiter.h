// The gain staging of the mix and the limiter on its output: the sum of a song and many effects never
// clips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zen {

/// Every voice (the song and each effect) enters the mixer at this fraction of its level, so that their
/// sum has room; the limiter gives the level back where there is room for it.
constexpr float kMixVoiceGain = 0.5f;
/// What the limiter gives back at most (1 / kMixVoiceGain), and the highest sample it lets out.
constexpr float kMixMakeup = 2.0f;
constexpr float kMixCeiling = 0.89f;

/// A peak limiter on blocks of interleaved 16-bit samples: within a block the gain never lets a sample
/// past the ceiling (it drops at once, at the block's start), and it recovers towards the makeup gain
/// over `releaseSeconds`.
class MixLimiter {
  public:
    explicit MixLimiter(int rate = 44100, float makeup = kMixMakeup, float ceiling = kMixCeiling,
                        float releaseSeconds = 0.3f);
    /// `count` samples (all channels together) in place.
    void process(int16_t* samples, size_t count, int channels);
    /// The same on float samples (full scale 1), for mixes made away from a device.
    void process(float* samples, size_t count, int channels);
    float getGain() const { return gain; }

  private:
    template <typename T>
    void run(T* samples, size_t count, int channels, float fullScale);

    float makeup, ceiling, gain;
    float risePerFrame;
};

}  // namespace zen
