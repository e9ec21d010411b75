// Songs and effects on the engine's audio player, and the end-of-song watch for the running game.
#include "common/SoundUtils.h"

#include <cstdio>

#include "engine/audio_player.h"
#include "engine/director.h"

namespace {

// Turns song and effect numbers into resource paths and hands them to the engine's audio player. A
// song started here goes through playMusic, which clears the stopped flag. That flag and the
// separate paused flag decide whether resumeMusic acts. A timer set up by initValues polls the
// player and reports silence to the one registered listener, so initValues must run before a
// song's end can be noticed.
const char* const kMenuSong = "snd/pelvorinmenu.mp3";
const char* const kWinEffect = "snd/gamewin.mp3";
const char* const kLoseEffect = "snd/gamelose.mp3";

// Indexed by MUSIC_FILE; games 2, 4 and 6 share one song.
const char* const kGameSongs[] = {
    "snd/pelvorin1.mp3",  "snd/pelvorin24.mp3", "snd/pelvorin3.mp3",
    "snd/pelvorin24.mp3", "snd/pelvorin5.mp3",  "snd/pelvorincommon.mp3",
};

// Bare file names: initValues puts "snd/" in front, so an entry that already had the folder would
// get it twice.
const char* const kPreloadedSongs[] = {"pelvorin1.mp3", "pelvorin3.mp3", "pelvorin5.mp3", "pelvorin24.mp3",
                                       "pelvorinmenu.mp3"};

// Indexed by ACTION_SOUND.
const char* const kActionEffects[] = {"snd/hit.mp3",   "snd/splash.mp3", "snd/coin.mp3", "snd/button.mp3",
                                      "snd/throw.mp3", "snd/burn.mp3",   "snd/bonk.mp3"};

}  // namespace

void SoundUtils::initValues() {
    listener = nullptr;
    paused = false;
    stopped = true;
    zen::AudioPlayer& player = zen::audioPlayer();
    for (const char* song : kPreloadedSongs) {
        char path[64];
        std::snprintf(path, sizeof path, "snd/%s", song);
        player.preloadBackgroundMusic(path);
    }
    player.preloadEffect(kWinEffect);
    player.preloadEffect(kLoseEffect);
    for (const char* effect : kActionEffects) player.preloadEffect(effect);
    // Re-scheduling only re-times the watch, so a second initValues leaves one watch running.
    zen::Director::shared().getScheduler().schedule(this, ZEN_TIMER(SoundUtils::checkFinish), 1.0f / 30,
                                                    zen::REPEAT_FOREVER, 0, false);
}

void SoundUtils::checkFinish(float) {
    // This tests for silence, not for a change from playing to silent: a listener registered while
    // no song plays is called at the next check.
    if (!listener || zen::audioPlayer().isBackgroundMusicPlaying()) return;
    listener->onFinish();
    std::puts("ok");
}

void SoundUtils::playMusic(const char* path, bool loop) {
    stopped = false;
    zen::audioPlayer().playBackgroundMusic(path, loop);
}

void SoundUtils::playGameBack(MUSIC_FILE file) {
    const int index = static_cast<int>(file);
    // Valid numbers are 0 to 5. A rejected one returns before playMusic, so the current song and
    // the stopped flag stay as they were.
    if (index < 0 || index >= static_cast<int>(sizeof kGameSongs / sizeof kGameSongs[0])) return;
    playMusic(kGameSongs[index], false);
}

void SoundUtils::playMenuBack() {
    playMusic(kMenuSong, true);
}

void SoundUtils::stopMusic() {
    stopped = true;
    // Stopping causes the very silence that checkFinish looks for; with the listener gone, it
    // isn't reported as a song's end.
    listener = nullptr;
    zen::audioPlayer().stopBackgroundMusic(true);
}

void SoundUtils::pauseMusic() {
    zen::audioPlayer().pauseBackgroundMusic();
}

void SoundUtils::resumeMusic() {
    // pauseMusic leaves the paused flag alone; only setPause and initValues change it, so a
    // closing dialog must call setPause(false) before resumeMusic.
    if (paused || stopped) return;
    zen::audioPlayer().resumeBackgroundMusic();
}

void SoundUtils::playEffect(const char* path) {
    zen::audioPlayer().playEffect(path);
}

void SoundUtils::playGameEffect(EFFECT_TYPE type) {
    playEffect(type == EFFECT_LOSE ? kLoseEffect : kWinEffect);
}

void SoundUtils::playActionEffect(ACTION_SOUND sound) {
    if (sound < 0 || sound >= static_cast<int>(sizeof kActionEffects / sizeof kActionEffects[0])) return;
    playEffect(kActionEffects[sound]);
}
