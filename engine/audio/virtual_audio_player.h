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
    /// What was played when, for a mix made afterwards away from a device.
    struct Event {
        enum Kind { SONG, SONG_STOP, SONG_PAUSE, SONG_RESUME, EFFECT };
        double time;  // seconds of the virtual clock
        Kind kind;
        std::string name;  // the song's or effect's resource name
        bool loop;
    };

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
    /// How many effect names are kept: a long run plays effects without end.
    static constexpr size_t kEffectsKept = 64;
    /// The effects played last, oldest first (resource names; at most kEffectsKept).
    const std::vector<std::string>& getPlayedEffects() const { return playedEffects; }
    /// Effects played since the start or the last clear, also those no longer kept.
    long long getPlayedEffectCount() const { return playedEffectCount; }
    /// From now on every song change and effect is logged with its time (off by default: a long run
    /// would log without end); turning it on clears the log.
    void setEventLog(bool on) {
        logging = on;
        events.clear();
    }
    const std::vector<Event>& getEventLog() const { return events; }
    /// Seconds the player's clock has advanced, playing or not.
    double getClock() const { return clock; }
    void clearPlayedEffects() {
        playedEffects.clear();
        playedEffectCount = 0;
    }

  private:
    void log(Event::Kind kind, const std::string& name = std::string(), bool loop = false) {
        if (logging) events.push_back(Event{clock, kind, name, loop});
    }

    std::map<std::string, double> durations;  // by full path
    std::vector<Event> events;
    bool logging = false;
    double clock = 0;
    std::vector<std::string> playedEffects;
    long long playedEffectCount = 0;
    std::string music;
    double duration = 0, position = 0;
    bool playing = false, paused = false, looping = false;
};

}  // namespace zen
