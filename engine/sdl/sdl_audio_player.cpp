// SDL2_mixer player: songs stream from their MP3 files, effects are decoded once and kept.
#include "engine/sdl/sdl_audio_player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/audio/mix_limiter.h"
#include "engine/audio/virtual_audio_player.h"
#include "engine/file_locator.h"

namespace zen::sdl {

namespace {

// Enough voices for the busiest moment of a game (hits, coins and breaks overlapping).
constexpr int EFFECT_CHANNELS = 16;

// Runs `attempt` with the process's stderr sent to /dev/null: sound libraries print their own lines when
// a machine has no sound card, and the player says it once, in one line, itself.
bool withoutLibraryChatter(bool (*attempt)()) {
    // Flushing before the switch sends text that is already buffered to the real stderr, not to
    // /dev/null.
    std::fflush(stderr);
    // Both descriptors are needed to redirect and to restore. If either call fails, the attempt
    // still runs, with its output left visible.
    int saved = dup(STDERR_FILENO);
    int quiet = ::open("/dev/null", O_WRONLY);
    if (saved >= 0 && quiet >= 0) dup2(quiet, STDERR_FILENO);
    bool opened = attempt();
    if (saved >= 0 && quiet >= 0) {
        // Whatever the attempt left in the buffer must go out while stderr still points at
        // /dev/null, or it would appear after the restore.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
    }
    if (quiet >= 0) close(quiet);
    if (saved >= 0) close(saved);
    return opened;
}

bool openDevice() {
    // On failure each step undoes the ones before it, so an attempt that fails leaves neither the
    // mixer nor the audio subsystem open.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<SdlAudioPlayer> SdlAudioPlayer::open() {
    if (!withoutLibraryChatter(openDevice)) return nullptr;
    Mix_AllocateChannels(EFFECT_CHANNELS);
    std::unique_ptr<SdlAudioPlayer> player(new SdlAudioPlayer());
    player->deviceOpen = true;
    player->stageMix();
    return player;
}

void SdlAudioPlayer::stageMix() {
    // Every voice enters at a fraction of its level, so the mixer's sum has room; the limiter on the
    // output gives the level back without letting a sample clip.
    const int volume = static_cast<int>(kMixVoiceGain * MIX_MAX_VOLUME + 0.5f);
    Mix_Volume(-1, volume);
    Mix_VolumeMusic(volume);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS) return;
    limiter = std::make_unique<MixLimiter>(rate);
    mixChannels = channels;
    Mix_SetPostMix(
        [](void* data, Uint8* stream, int bytes) {
            auto* self = static_cast<SdlAudioPlayer*>(data);
            self->limiter->process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 2,
                                   self->mixChannels);
        },
        this);
}

SdlAudioPlayer::SdlAudioPlayer() = default;

SdlAudioPlayer::~SdlAudioPlayer() {
    end();
}

Mix_Music* SdlAudioPlayer::song(const std::string& name) {
    auto it = songs.find(name);
    if (it != songs.end()) return it->second;
    std::string path = FileLocator::shared().fullPath(name);
    // (a song on its way is loaded when it is played, not reported now)
    if (path.empty() && FileLocator::shared().isOnItsWay(name)) return nullptr;
    if (!path.empty() && !isWithinAssetCap(name, path, kSongFileCap, "a song")) path.clear();
    // Streamed as it plays, never decoded whole.
    Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!music) reportMissingAsset(name);
    songs[name] = music;
    return music;
}

Mix_Chunk* SdlAudioPlayer::effect(const std::string& name) {
    auto it = effects.find(name);
    if (it != effects.end()) return it->second;
    std::string path = FileLocator::shared().fullPath(name);
    if (path.empty() && FileLocator::shared().isOnItsWay(name)) return nullptr;
    if (!path.empty() && !isWithinAssetCap(name, path, kEffectFileCap, "an effect")) path.clear();
    // Decoded whole: only a short file may be.
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!chunk) reportMissingAsset(name);
    effects[name] = chunk;
    return chunk;
}

void SdlAudioPlayer::preloadBackgroundMusic(const std::string& name) {
    if (deviceOpen) song(name);
}

void SdlAudioPlayer::playBackgroundMusic(const std::string& name, bool loop) {
    if (!deviceOpen) return;
    // Fetched before the halt, so a song that has to be loaded first does not cut the old one off
    // early.
    Mix_Music* music = song(name);
    Mix_HaltMusic();
    current.clear();
    // The mixer takes -1 as endless and 0 as once through. The name is kept only if playback
    // really started, so currentMusic() never names a song that failed.
    if (music && Mix_PlayMusic(music, loop ? -1 : 0) == 0) current = name;
}

void SdlAudioPlayer::stopBackgroundMusic(bool releaseData) {
    if (!deviceOpen) return;
    Mix_HaltMusic();
    // Erasing the entry along with the data matters: song() would otherwise hand out a freed
    // pointer. The next play loads the file again.
    if (releaseData && !current.empty()) {
        auto it = songs.find(current);
        if (it != songs.end() && it->second) Mix_FreeMusic(it->second);
        if (it != songs.end()) songs.erase(it);
    }
    current.clear();
}

void SdlAudioPlayer::pauseBackgroundMusic() {
    if (deviceOpen) Mix_PauseMusic();
}

void SdlAudioPlayer::resumeBackgroundMusic() {
    if (deviceOpen) Mix_ResumeMusic();
}

bool SdlAudioPlayer::isBackgroundMusicPlaying() {
    // A paused song counts as playing; one that reached its end does not.
    return deviceOpen && !current.empty() && (Mix_PlayingMusic() || Mix_PausedMusic());
}

void SdlAudioPlayer::preloadEffect(const std::string& name) {
    if (deviceOpen) effect(name);
}

void SdlAudioPlayer::playEffect(const std::string& name) {
    if (!deviceOpen) return;
    // Channel -1 asks for a free one; when all 16 are busy the mixer refuses and this effect is
    // simply not heard.
    if (Mix_Chunk* chunk = effect(name)) Mix_PlayChannel(-1, chunk, 0);
}

std::string SdlAudioPlayer::currentMusic() {
    return isBackgroundMusicPlaying() ? current : std::string();
}

void SdlAudioPlayer::end() {
    if (!deviceOpen) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : songs)
        if (entry.second) Mix_FreeMusic(entry.second);
    for (auto& entry : effects)
        if (entry.second) Mix_FreeChunk(entry.second);
    songs.clear();
    effects.clear();
    current.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

DeferredAudioPlayer::DeferredAudioPlayer(bool muteValue)
    : inner(std::make_unique<VirtualAudioPlayer>()), mute(muteValue) {}

void DeferredAudioPlayer::openDevice() {
    if (opened) return;
    opened = true;
    if (mute) return;
    std::unique_ptr<AudioPlayer> device = createAudioPlayer(false);
    if (!dynamic_cast<SdlAudioPlayer*>(device.get())) return;  // no device: the silent player goes on
    const bool playing = !song.empty() && inner->isBackgroundMusicPlaying();
    inner->end();
    inner = std::move(device);
    if (!playing) return;
    inner->playBackgroundMusic(song, loop);
    if (paused) inner->pauseBackgroundMusic();
}

void DeferredAudioPlayer::preloadBackgroundMusic(const std::string& name) {
    if (!FileLocator::shared().isOnItsWay(name)) inner->preloadBackgroundMusic(name);
}

void DeferredAudioPlayer::playBackgroundMusic(const std::string& name, bool loopValue) {
    song = name, loop = loopValue, paused = false;
    waiting = FileLocator::shared().isOnItsWay(name);
    if (!waiting) {
        inner->playBackgroundMusic(name, loopValue);
        return;
    }
    // what played before ends now, as when the song starts
    inner->stopBackgroundMusic(false);
}

void DeferredAudioPlayer::stopBackgroundMusic(bool releaseData) {
    song.clear();
    waiting = false;
    inner->stopBackgroundMusic(releaseData);
}

void DeferredAudioPlayer::pauseBackgroundMusic() {
    paused = true;
    inner->pauseBackgroundMusic();
}

void DeferredAudioPlayer::resumeBackgroundMusic() {
    paused = false;
    inner->resumeBackgroundMusic();
}

void DeferredAudioPlayer::preloadEffect(const std::string& name) {
    if (!FileLocator::shared().isOnItsWay(name)) inner->preloadEffect(name);
}

void DeferredAudioPlayer::playEffect(const std::string& name) {
    if (!FileLocator::shared().isOnItsWay(name)) inner->playEffect(name);
}

void DeferredAudioPlayer::advance(float seconds) {
    if (waiting && !FileLocator::shared().isOnItsWay(song)) {
        waiting = false;
        inner->playBackgroundMusic(song, loop);
        if (paused) inner->pauseBackgroundMusic();
    }
    inner->advance(seconds);
}

std::unique_ptr<AudioPlayer> createAudioPlayer(bool mute) {
    if (!mute) {
        if (auto player = SdlAudioPlayer::open()) return player;
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "sound: no audio device (%s); the game runs silent\n", SDL_GetError());
        told = true;
    }
    return std::make_unique<VirtualAudioPlayer>();
}

}  // namespace zen::sdl
