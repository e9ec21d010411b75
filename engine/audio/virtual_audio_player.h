// A silent audio player on the virtual clock: songs "play" for their real duration. The headless host
// uses it, and so does the window host when it is muted or has no audio device.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio_player.h"

namespace zen {

/// A song plays for the duration of its MP3 file (summed from the frame headers, cached per file),
/// looped or not; paused time does not count. Effects are only recorded. Missing files are reported.
class VirtualAudioPlayer : public AudioPlayer {
  public:
    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return playing; }
    void preloadEffect(const std::string& name) override;
    void playEffect(const std::string& name) override;
    void advance(float seconds) override;
    void end() override;
    std::string currentMusic() override { return playing ? music : ""; }

    bool isMusicPaused() const { return playing && paused; }
    bool isMusicLooping() const { return playing && looping; }
    /// Seconds into the current song (after loops, from its start again).
    double getMusicPosition() const { return position; }
    /// Duration of the current song in seconds (0 when none).
    double getMusicDuration() const { return playing ? duration : 0; }
    /// Duration of a song file by resource name; negative when it is missing (reported).
    double durationOf(const std::string& name);
    /// Effects played so far, in order (resource names).
    const std::vector<std::string>& getPlayedEffects() const { return playedEffects; }
    void clearPlayedEffects() { playedEffects.clear(); }

  private:
    std::map<std::string, double> durations;  // by full path
    std::vector<std::string> playedEffects;
    std::string music;
    double duration = 0, position = 0;
    bool playing = false, paused = false, looping = false;
};

}  // namespace zen
