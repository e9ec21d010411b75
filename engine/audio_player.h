// The audio player every host provides: one background song and short effects.
#pragma once

#include <string>

namespace zen {

/// Paths are resource names ("snd/pelvorin1.mp3"), resolved through the FileLocator.
class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;
    /// Loads a music file (resource name) ahead of play; a missing one is reported.
    virtual void preloadBackgroundMusic(const std::string& name) = 0;
    /// Starts the music (resource name) from the beginning, replacing any other.
    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    /// Stops the song; with `releaseData` its decoded data is freed.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    /// Pauses the music where it is; resume goes on from there.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while a song plays (paused counts as playing; a song that reached its end does not).
    virtual bool isBackgroundMusicPlaying() = 0;
    /// Loads a sound effect (resource name) ahead of play.
    virtual void preloadEffect(const std::string& name) = 0;
    /// Plays a sound effect once, over the music and other effects.
    virtual void playEffect(const std::string& name) = 0;
    /// Advances the player's clock (headless hosts use it; real devices ignore it).
    virtual void advance(float) {}
    /// Frees everything (the app calls it when it shuts down).
    virtual void end() = 0;
    /// Name of the song playing or paused ("" for none), for dumps and tests.
    virtual std::string currentMusic() = 0;
};

/// The audio player of the current platform.
AudioPlayer& audioPlayer();

}  // namespace zen
