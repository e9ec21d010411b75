// Sound through SDL2_mixer: one streamed background song and cached short effects.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio_player.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace zen {
class MixLimiter;
}

namespace zen::sdl {

/// The audio player of the window host, on the system's audio device.
class SdlAudioPlayer : public AudioPlayer {
  public:
    /// Opens the audio device; null (after SDL said why) when there is none.
    static std::unique_ptr<SdlAudioPlayer> open();
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void preloadEffect(const std::string& name) override;
    void playEffect(const std::string& name) override;
    void end() override;
    std::string currentMusic() override;

  private:
    SdlAudioPlayer();
    /// The voices' volumes and the limiter on the device's output.
    void stageMix();
    Mix_Music* song(const std::string& name);
    Mix_Chunk* effect(const std::string& name);

    std::map<std::string, Mix_Music*> songs;    // null for files that did not load
    std::map<std::string, Mix_Chunk*> effects;  // null for files that did not load
    std::string current;
    bool deviceOpen = false;
    std::unique_ptr<MixLimiter> limiter;  // runs on the device's thread
    int mixChannels = 2;
};

/// The window host's player: the mixer on the audio device, or a silent player on a virtual clock
/// (so a song still "ends" after its length) when `mute` is set or no device opens; the latter is
/// said once on stderr.
std::unique_ptr<AudioPlayer> createAudioPlayer(bool mute);

/// The window host's player with the device opened later (opening it takes milliseconds the first
/// frame should not wait for): silent on a virtual clock until openDevice, which then plays on the
/// mixer the song asked for meanwhile (an effect asked for before is not heard). A host that brings
/// files in while the game runs (the web page) may have a song asked for before its file is here: it
/// starts, from its beginning, at the first frame after the file came (paused if the game paused it
/// meanwhile); effects and preloads of files on their way are passed over, never reported missing.
class DeferredAudioPlayer : public AudioPlayer {
  public:
    explicit DeferredAudioPlayer(bool mute);
    /// Opens the device as createAudioPlayer would (once; later calls do nothing).
    void openDevice();

    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return inner->isBackgroundMusicPlaying(); }
    void preloadEffect(const std::string& name) override;
    void playEffect(const std::string& name) override;
    void advance(float seconds) override;
    void end() override {
        opened = true;
        waiting = false;
        inner->end();
    }
    std::string currentMusic() override { return inner->currentMusic(); }

  private:
    std::unique_ptr<AudioPlayer> inner;
    bool mute, opened = false;
    // What the device plays once open: the song asked for last, looped or not, and paused or not.
    std::string song;
    bool loop = false, paused = false;
    // The song was asked for while its file was on its way, and starts when it comes.
    bool waiting = false;
};

}  // namespace zen::sdl
