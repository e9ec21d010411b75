// The audio player of the current platform (a silent one before any platform is installed).
#include "engine/audio_player.h"

#include "engine/platform.h"

namespace zen {

namespace {

// Keeps callers working when no host is installed (e.g. a unit test of one widget).
class SilentAudioPlayer : public AudioPlayer {
  public:
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() override { return false; }
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&) override {}
    void end() override {}
    std::string currentMusic() override { return ""; }
};

}  // namespace

AudioPlayer& audioPlayer() {
    if (Platform* host = platform())
        if (AudioPlayer* player = host->audio()) return *player;
    static SilentAudioPlayer* const silent = new SilentAudioPlayer();
    return *silent;
}

}  // namespace zen
