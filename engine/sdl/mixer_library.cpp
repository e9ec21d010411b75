// SDL2_mixer loaded when it is first called (the audio device opens after the first frame) instead of
// at start: it and its codec libraries are a dozen shared objects a start would otherwise map and bind.
// The Mix_ functions the window host uses are defined here and call the library's own.
#include "engine/sdl/mixer_library.h"

#ifdef __EMSCRIPTEN__
// The page links the mixer.
void zen::sdl::loadMixerLibrary() {}
#else
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/render/lazy_library.h"

namespace {

// Debian's libsdl2-mixer-2.0-0 (the package's dependency names it: tools/package.sh).
zen::sdl::LazyLibrary& mixer() {
    // Function-local static, so the object is built on the first call rather than at program
    // start, and every wrapper below shares this one instance.
    static zen::sdl::LazyLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

}  // namespace

void zen::sdl::loadMixerLibrary() {
    mixer().open();
}

extern "C" {

// The pattern of all the wrappers: the static lookup runs once, on the first call, and its result
// is kept, null included, so a failed lookup is not tried again. The string and the pointer must
// name the same function. The 0 returned without the library means no decoder was started.
int Mix_Init(int flags) {
    static const auto real = mixer().function(&Mix_Init, "Mix_Init");
    return real ? real(flags) : 0;
}

// Must do nothing without the library, since openDevice calls it after a failed Mix_OpenAudio.
void Mix_Quit(void) {
    static const auto real = mixer().function(&Mix_Quit, "Mix_Quit");
    if (real) real();
}

// The fallback has to be nonzero because 0 means success. With -1, openDevice shuts SDL's audio
// down again and createAudioPlayer goes on to the silent player.
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static const auto real = mixer().function(&Mix_OpenAudio, "Mix_OpenAudio");
    return real ? real(frequency, format, channels, chunksize) : -1;
}

void Mix_CloseAudio(void) {
    static const auto real = mixer().function(&Mix_CloseAudio, "Mix_CloseAudio");
    if (real) real();
}

int Mix_AllocateChannels(int numchans) {
    static const auto real = mixer().function(&Mix_AllocateChannels, "Mix_AllocateChannels");
    return real ? real(numchans) : 0;
}

// 0 means no open device and leaves the three outputs untouched; stageMix then returns before it
// makes a limiter.
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    static const auto real = mixer().function(&Mix_QuerySpec, "Mix_QuerySpec");
    return real ? real(frequency, format, channels) : 0;
}

Mix_Chunk* Mix_LoadWAV(const char* file) {
    static const auto real = mixer().function(&Mix_LoadWAV, "Mix_LoadWAV");
    return real ? real(file) : nullptr;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static const auto real = mixer().function(&Mix_LoadWAV_RW, "Mix_LoadWAV_RW");
    if (real) return real(src, freesrc);
    // A nonzero `freesrc` hands the stream over to this call even when loading fails, so the
    // fallback closes it too; otherwise it would leak.
    if (src && freesrc) SDL_RWclose(src);
    return nullptr;
}

// Null reads as a file that did not load: SdlAudioPlayer::song reports it and remembers the null.
Mix_Music* Mix_LoadMUS(const char* file) {
    static const auto real = mixer().function(&Mix_LoadMUS, "Mix_LoadMUS");
    return real ? real(file) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    static const auto real = mixer().function(&Mix_FreeChunk, "Mix_FreeChunk");
    if (real) real(chunk);
}

void Mix_FreeMusic(Mix_Music* music) {
    static const auto real = mixer().function(&Mix_FreeMusic, "Mix_FreeMusic");
    if (real) real(music);
}

void Mix_SetPostMix(void (*mixFunction)(void* udata, Uint8* stream, int len), void* arg) {
    static const auto real = mixer().function(&Mix_SetPostMix, "Mix_SetPostMix");
    if (real) real(mixFunction, arg);
}

int Mix_Volume(int channel, int volume) {
    static const auto real = mixer().function(&Mix_Volume, "Mix_Volume");
    return real ? real(channel, volume) : 0;
}

int Mix_VolumeMusic(int volume) {
    static const auto real = mixer().function(&Mix_VolumeMusic, "Mix_VolumeMusic");
    return real ? real(volume) : 0;
}

// A successful call returns the channel used, and 0 is a valid channel, so only -1 can stand for
// failure here.
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    static const auto real = mixer().function(&Mix_PlayChannel, "Mix_PlayChannel");
    return real ? real(channel, chunk, loops) : -1;
}

// Unlike Mix_PlayChannel, success is 0. On -1, playBackgroundMusic leaves `current` empty, so no
// song counts as playing.
int Mix_PlayMusic(Mix_Music* music, int loops) {
    static const auto real = mixer().function(&Mix_PlayMusic, "Mix_PlayMusic");
    return real ? real(music, loops) : -1;
}

int Mix_HaltChannel(int channel) {
    static const auto real = mixer().function(&Mix_HaltChannel, "Mix_HaltChannel");
    return real ? real(channel) : 0;
}

int Mix_HaltMusic(void) {
    static const auto real = mixer().function(&Mix_HaltMusic, "Mix_HaltMusic");
    return real ? real() : 0;
}

void Mix_PauseMusic(void) {
    static const auto real = mixer().function(&Mix_PauseMusic, "Mix_PauseMusic");
    if (real) real();
}

void Mix_ResumeMusic(void) {
    static const auto real = mixer().function(&Mix_ResumeMusic, "Mix_ResumeMusic");
    if (real) real();
}

int Mix_PlayingMusic(void) {
    static const auto real = mixer().function(&Mix_PlayingMusic, "Mix_PlayingMusic");
    return real ? real() : 0;
}

int Mix_PausedMusic(void) {
    static const auto real = mixer().function(&Mix_PausedMusic, "Mix_PausedMusic");
    return real ? real() : 0;
}

}  // extern "C"
#endif
