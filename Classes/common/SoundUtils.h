// The single point through which scenes play the songs and effects, and the watch for a song's end.
#pragma once

#include "common/SoundListener.h"
#include "engine/object.h"

/// The game songs by number (see playGameBack); any int converts, out-of-table numbers play nothing.
enum MUSIC_FILE : int {
    MUSIC_GAME1 = 0,
    MUSIC_GAME2 = 1,
    MUSIC_GAME3 = 2,
    MUSIC_GAME4 = 3,
    MUSIC_GAME5 = 4,
    MUSIC_COMMON = 5,
};

/// The two effects by number (see playGameEffect).
enum EFFECT_TYPE : int {
    EFFECT_WIN = 0,
    EFFECT_LOSE = 1,
};

/// The short effects of what the player does (see playActionEffect).
enum ACTION_SOUND : int {
    SOUND_HIT = 0,
    SOUND_SPLASH = 1,
    SOUND_COIN = 2,
    SOUND_BUTTON = 3,
    SOUND_THROW = 4,
    SOUND_BURN = 5,
    SOUND_BONK = 6,
};

/// Held by Singleton<SoundUtils>; created on first use and never released.
class SoundUtils : public zen::Object {
  public:
    SoundUtils() = default;

    /// Resets the state, preloads the songs and effects and starts the song-end watch (every 1/30 s).
    void initValues();
    /// The song-end watch: tells the listener (if any) when no background song is playing.
    void checkFinish(float dt);
    /// The listener is not owned; it must be removed before it goes.
    void setListener(SoundListener* value) { listener = value; }
    void removeListener() { listener = nullptr; }
    SoundListener* getListener() const { return listener; }
    /// Whether a game's pause dialog is up (resumeMusic then does nothing).
    void setPause(bool value) { paused = value; }
    bool isPause() const { return paused; }
    /// True when no song has been started since the last stopMusic.
    bool isStopped() const { return stopped; }

    /// Plays a song file (resource name) as the background music.
    void playMusic(const char* path, bool loop);
    /// Plays the song of a game once; a number outside the table plays nothing.
    void playGameBack(MUSIC_FILE file);
    /// Plays the menu song in a loop.
    void playMenuBack();
    /// Stops the song, frees its data and removes the listener.
    void stopMusic();
    void pauseMusic();
    /// Resumes the song unless a pause dialog is up or the music was stopped.
    void resumeMusic();
    /// Plays an effect file (resource name) once.
    void playEffect(const char* path);
    /// The lose effect for EFFECT_LOSE, the win effect for anything else.
    void playGameEffect(EFFECT_TYPE type);
    /// One of the short effects of play; numbers outside the enum play nothing.
    void playActionEffect(ACTION_SOUND sound);

  private:
    bool paused = false;
    bool stopped = true;
    SoundListener* listener = nullptr;
};
