// The virtual clock's songs and effects: durations come from the files, nothing is decoded or heard.
#include "engine/audio/virtual_audio_player.h"

#include <cmath>

#include "engine/audio/mp3_duration.h"
#include "engine/file_locator.h"

namespace zen {

// Simulates playback by arithmetic: a song is only a duration and a position that advance() moves
// along, and an effect is only a kept name. Names resolve to full paths, which key the duration
// cache. A missing or oversized file gives -1, which is not cached, so a later call checks again;
// an unreadable one is cached as 0. Song and effect events carry the clock's time while logging is
// on.
double VirtualAudioPlayer::durationOf(const std::string& name) {
    const std::string path = FileLocator::shared().fullPath(name);
    if (path.empty()) {
        reportMissingAsset(name);
        return -1;
    }
    auto cached = durations.find(path);
    if (cached != durations.end()) return cached->second;
    if (!isWithinAssetCap(name, path, kSongFileCap, "a song")) return -1;
    std::string bytes;
    const double seconds = FileLocator::readFile(path, bytes) ? mpegAudioDuration(bytes) : 0;
    durations[path] = seconds;
    return seconds;
}

void VirtualAudioPlayer::preloadBackgroundMusic(const std::string& name) {
    durationOf(name);
}

void VirtualAudioPlayer::playBackgroundMusic(const std::string& name, bool loop) {
    const double seconds = durationOf(name);
    // Zero seconds still counts as started here; only the negative result for a missing or
    // oversized file leaves nothing playing.
    playing = seconds >= 0;
    music = playing ? name : "";
    duration = playing ? seconds : 0;
    position = 0;
    paused = false;
    looping = loop;
    if (playing) log(Event::SONG, name, loop);
    // A looped song of no length would never end; an unlooped one is over at once.
    if (playing && duration <= 0 && !loop) playing = false;
}

void VirtualAudioPlayer::stopBackgroundMusic(bool releaseData) {
    // Must run before music is cleared, since the cache key is derived from that name. The next
    // durationOf() then reads the file again.
    if (releaseData && !music.empty()) durations.erase(FileLocator::shared().fullPath(music));
    if (playing) log(Event::SONG_STOP);
    playing = paused = looping = false;
    music.clear();
    duration = position = 0;
}

void VirtualAudioPlayer::pauseBackgroundMusic() {
    if (playing && !paused) log(Event::SONG_PAUSE);
    if (playing) paused = true;
}

void VirtualAudioPlayer::resumeBackgroundMusic() {
    if (playing && paused) log(Event::SONG_RESUME);
    paused = false;
}

void VirtualAudioPlayer::preloadEffect(const std::string& name) {
    const std::string path = FileLocator::shared().fullPath(name);
    if (path.empty())
        reportMissingAsset(name);
    else
        isWithinAssetCap(name, path, kEffectFileCap, "an effect");
}

void VirtualAudioPlayer::playEffect(const std::string& name) {
    const std::string path = FileLocator::shared().fullPath(name);
    if (path.empty()) {
        reportMissingAsset(name);
        return;
    }
    // The window's player refuses it, so this one does too.
    if (!isWithinAssetCap(name, path, kEffectFileCap, "an effect")) return;
    // Drops the oldest name once 64 are kept, while the count below goes on: after 70 effects, 64
    // names remain and the count is 70.
    if (playedEffects.size() == kEffectsKept) playedEffects.erase(playedEffects.begin());
    playedEffects.push_back(name);
    ++playedEffectCount;
    log(Event::EFFECT, name);
}

void VirtualAudioPlayer::advance(float seconds) {
    // The clock runs even when no song plays or it is paused, because effects are stamped with it
    // too.
    if (seconds > 0) clock += seconds;
    if (!playing || paused || seconds <= 0) return;
    position += seconds;
    // The frame that reaches the end within a microsecond counts as the end (float steps drift).
    if (position + 1e-6 < duration) return;
    if (looping && duration > 0) {
        // Keeps the overshoot so loops stay in time: at 2.9 of 3 seconds, a step of 0.25 gives
        // 3.15 and wraps to 0.15.
        position = std::fmod(position, duration);
        // A position just short of the end passes the check above but is left unchanged by fmod,
        // so it is moved to the start here.
        if (duration - position < 1e-6) position = 0;
    } else if (!looping) {
        // A song that runs out logs no SONG_STOP; that event comes only from
        // stopBackgroundMusic().
        playing = false;
        music.clear();
        position = duration = 0;
    }
}

// Stopping comes first so that a playing song still logs its stop. The clock and the event log are
// kept.
void VirtualAudioPlayer::end() {
    stopBackgroundMusic(false);
    durations.clear();
    clearPlayedEffects();
}

}  // namespace zen
