// The mix as a phone plays it: the generated sounds' levels and spectra, the device's output under the
// limiter, and each game's round mixed from what it played, effect by effect against its song.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "autoplay/BotRound.h"
#include "engine/audio/mix_limiter.h"
#include "engine/audio/virtual_audio_player.h"
#include "engine/file_locator.h"
#include "engine/sdl/sdl_audio_player.h"
#include "sdl/scratch_path.h"
#include "support/game_harness.h"
#include "view/data/GameDef.h"

namespace {

constexpr int kRate = 44100;
using Samples = std::vector<float>;

// ---- measures -------------------------------------------------------------------------------------

double dbOf(double power) {
    return 10.0 * std::log10(std::max(power, 1e-20));
}

// The mean power of the 10 ms windows within 20 dB of the loudest, as dB: a sound's level where it sounds.
double activeLevel(const Samples& pcm) {
    const size_t win = kRate / 100;
    std::vector<double> powers;
    for (size_t i = 0; i + win <= pcm.size(); i += win) {
        double sum = 0;
        for (size_t k = i; k < i + win; ++k) sum += double(pcm[k]) * pcm[k];
        powers.push_back(sum / win);
    }
    if (powers.empty()) return -200;
    const double top = *std::max_element(powers.begin(), powers.end());
    if (top <= 0) return -200;
    double sum = 0;
    int count = 0;
    for (double p : powers)
        if (p > top / 100) sum += p, ++count;
    return dbOf(sum / count);
}

// Where a sound starts (the decoder puts the encoder's delay before it): its first sample within 40 dB of
// its peak.
size_t onset(const Samples& pcm) {
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::fabs(v));
    for (size_t i = 0; i < pcm.size(); ++i)
        if (std::fabs(pcm[i]) > peak / 100) return i;
    return 0;
}

// Power spectrum of `pcm` (Hann window, zero-padded to a power of two) by a plain radix-2 FFT.
std::vector<double> powerSpectrum(const Samples& pcm, size_t& size) {
    size = 1;
    while (size < pcm.size()) size <<= 1;
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < pcm.size(); ++i)
        a[i] = pcm[i] *
               (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(std::max<size_t>(1, pcm.size() - 1))));
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> x(1);
            for (size_t k = 0; k < len / 2; ++k, x *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * x;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> power(size / 2);
    for (size_t i = 0; i < size / 2; ++i) power[i] = std::norm(a[i]);
    return power;
}

// Share of the energy between two frequencies.
double bandShare(const Samples& pcm, double low, double high) {
    size_t size = 0;
    const std::vector<double> power = powerSpectrum(pcm, size);
    double in = 0, all = 0;
    for (size_t i = 1; i < power.size(); ++i) {
        const double f = double(i) * kRate / double(size);
        all += power[i];
        if (f >= low && f < high) in += power[i];
    }
    return all > 0 ? in / all : 0;
}

// The third-octave bands a phone speaker plays (centres 315 Hz .. 8 kHz), in dB.
std::vector<double> phoneBands(const Samples& pcm) {
    size_t size = 0;
    const std::vector<double> power = powerSpectrum(pcm, size);
    std::vector<double> bands;
    for (int k = 25; k <= 39; ++k) {  // band numbers: 10^(k/10) Hz
        const double centre = std::pow(10.0, k / 10.0);
        const double low = centre / std::pow(2.0, 1.0 / 6), high = centre * std::pow(2.0, 1.0 / 6);
        double sum = 0;
        for (size_t i = size_t(low * size / kRate); i <= size_t(high * size / kRate) && i < power.size(); ++i)
            sum += power[i];
        bands.push_back(dbOf(sum));
    }
    return bands;
}

// ---- the sounds, decoded by the mixer the window host plays them with ------------------------------

class Decoder {
  public:
    explicit Decoder(std::string dir) : root(std::move(dir)) {}
    // Mono samples of a sound file ("snd/hit.mp3"); empty when it does not load.
    const Samples& get(const std::string& name) {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
        Samples& pcm = cache[name];
        Mix_Chunk* chunk = Mix_LoadWAV((root + "/" + name).c_str());
        if (!chunk) return pcm;
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t frames = chunk->alen / 4;
        pcm.resize(frames);
        for (size_t i = 0; i < frames; ++i) pcm[i] = (float(s[2 * i]) + float(s[2 * i + 1])) / 2 / 32768.0f;
        Mix_FreeChunk(chunk);
        return pcm;
    }

  private:
    std::string root;
    std::map<std::string, Samples> cache;
};

// The mixer on the disk driver: opened once per test, for decoding or for a capture.
class MixerOn {
  public:
    explicit MixerOn(const std::string& file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~MixerOn() { unsetenv("SDL_AUDIODRIVER"); }
};

const char* const kEffects[] = {"snd/hit.mp3",    "snd/bonk.mp3",  "snd/splash.mp3", "snd/coin.mp3",
                                "snd/button.mp3", "snd/throw.mp3", "snd/burn.mp3"};
const char* const kSongs[] = {"snd/pelvorin1.mp3", "snd/pelvorin24.mp3", "snd/pelvorin3.mp3",
                              "snd/pelvorin5.mp3", "snd/pelvorinmenu.mp3"};

// The mixer opened on the disk driver (writing to nowhere) to decode files, for one test.
class DecodingMixer {
  public:
    DecodingMixer() : driver("/dev/null") {
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
    }
    ~DecodingMixer() {
        if (opened) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unsetenv("SDL_DISKAUDIODELAY");
    }
    bool opened = false;

  private:
    MixerOn driver;
};

class GeneratedSounds : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(mixer.opened) << SDL_GetError() << Mix_GetError(); }
    DecodingMixer mixer;
    Decoder sounds{ZORVANT_ASSET_DIR};
};

TEST_F(GeneratedSounds, EffectsSpeakInThePhoneBandAndStandAboveTheSongs) {
    double loudestSong = -200;
    for (const char* song : kSongs) {
        ASSERT_FALSE(sounds.get(song).empty()) << song;
        loudestSong = std::max(loudestSong, activeLevel(sounds.get(song)));
    }
    for (const char* effect : kEffects) {
        const Samples& pcm = sounds.get(effect);
        ASSERT_FALSE(pcm.empty()) << effect;
        // A phone speaker plays next to nothing under 250 Hz; the character sits between 1 and 4 kHz.
        EXPECT_LT(bandShare(pcm, 0, 250), 0.25) << effect;
        EXPECT_GT(bandShare(pcm, 1000, 4000), 0.25) << effect;
        const double above = activeLevel(pcm) - loudestSong;
        EXPECT_GE(above, 4.0) << effect << ": the songs sit about 6 dB under the effects";
        EXPECT_LE(above, 9.0) << effect;
    }
    // The success sound is the brightest of all: a click above 4 kHz at its start.
    const Samples& hit = sounds.get("snd/hit.mp3");
    const Samples click(hit.begin() + long(onset(hit)), hit.begin() + long(onset(hit)) + kRate / 200);
    EXPECT_GT(bandShare(click, 4000, 16000), 0.15);
    EXPECT_LT(bandShare(sounds.get("snd/bonk.mp3"), 4000, 16000), 0.05) << "the bonk is dull";
}

TEST_F(GeneratedSounds, TheJinglesAreEquallyLoudAndLetTheLastSoundThrough) {
    const Samples& win = sounds.get("snd/gamewin.mp3");
    const Samples& lose = sounds.get("snd/gamelose.mp3");
    ASSERT_FALSE(win.empty());
    ASSERT_FALSE(lose.empty());
    EXPECT_NEAR(activeLevel(win), activeLevel(lose), 1.0);
    // The round's last hit or miss plays on the jingle's frame: the jingle is quiet while it sounds.
    for (const Samples* jingle : {&win, &lose}) {
        const Samples lead(jingle->begin(), jingle->begin() + kRate * 15 / 100);
        EXPECT_LT(activeLevel(lead), activeLevel(*jingle) - 30);
    }
}

// ---- the device's output ------------------------------------------------------------------------------

TEST(MixOutput, TheSongAndEveryVoiceAtOnceNeverClip) {
    const std::string capture = scratchPath("mix_capture.raw");
    {
        MixerOn mixer(capture);
        // Real-time pace: the driver writes one buffer per buffer's length, so the effects overlap.
        unsetenv("SDL_DISKAUDIODELAY");
        zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
        auto player = zen::sdl::SdlAudioPlayer::open();
        ASSERT_NE(player, nullptr) << SDL_GetError();
        player->playBackgroundMusic("snd/pelvorin3.mp3", false);
        for (int i = 0; i < 16; ++i) player->playEffect(kEffects[i % 7]);
        SDL_Delay(500);
        player->end();
    }
    std::ifstream in(capture, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), 2)) samples.push_back(s);
    ASSERT_GT(samples.size(), size_t(kRate / 4)) << "the capture holds at least a quarter second";
    int clipped = 0, peak = 0;
    for (int16_t v : samples) {
        clipped += v >= 32767 || v <= -32767;
        peak = std::max(peak, std::abs(int(v)));
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(peak, 32768 / 4) << "the limiter gives the level back, it does not just turn it down";
}

TEST(MixOutput, TheLimiterHoldsItsCeilingAndRecovers) {
    zen::MixLimiter limiter(kRate);
    std::vector<float> loud(2048, 1.6f), quiet(2048, 0.1f);
    limiter.process(loud.data(), loud.size(), 2);
    for (float v : loud) ASSERT_LE(v, zen::kMixCeiling + 1e-6f);
    EXPECT_NEAR(loud.front(), zen::kMixCeiling, 1e-3f) << "the gain drops at the block's start";
    for (int i = 0; i < 40; ++i) {
        std::fill(quiet.begin(), quiet.end(), 0.1f);
        limiter.process(quiet.data(), quiet.size(), 2);
    }
    EXPECT_NEAR(limiter.getGain(), zen::kMixMakeup, 1e-3f) << "the makeup gain comes back";
    EXPECT_NEAR(quiet.back(), 0.1f * zen::kMixMakeup, 1e-3f);
}

// ---- each game's round, mixed afterwards from what it played ----------------------------------------

struct Staging {
    float voiceGain, makeup;
    bool limit;
};

struct EffectFigures {
    int played = 0, audible = 0;
    std::vector<double> margins;  // best band's dB over the song
};

struct RoundMix {
    double peakDb = -200;
    long clipped = 0;
    std::map<std::string, EffectFigures> effects;
};

bool isJingle(const std::string& name) {
    return name == "snd/gamewin.mp3" || name == "snd/gamelose.mp3";
}

// Mixes the log as the window host would: the song and the jingles make the background, every other
// effect is measured against it in the window it sounds (at most 0.3 s from its start).
RoundMix mixRound(const std::vector<zen::VirtualAudioPlayer::Event>& log, double seconds, Decoder& sounds,
                  const Staging& staging) {
    const size_t total = size_t((seconds + 3.0) * kRate);
    Samples background(total, 0.0f), sum(total, 0.0f);
    struct Voice {
        std::string name;
        size_t start;
    };
    std::vector<Voice> voices;
    const Samples* song = nullptr;
    size_t songPos = 0;
    bool songLoop = false, songPaused = false;
    size_t cursor = 0;
    // The song runs up to `until`, from where it was.
    auto runSong = [&](size_t until) {
        for (; cursor < until && cursor < total; ++cursor) {
            if (!song || songPaused) continue;
            if (songPos >= song->size()) {
                if (!songLoop || song->empty()) {
                    song = nullptr;
                    continue;
                }
                songPos = 0;
            }
            background[cursor] += (*song)[songPos++];
        }
    };
    for (const auto& e : log) {
        const size_t at = std::min(total, size_t(e.time * kRate));
        runSong(at);
        switch (e.kind) {
            case zen::VirtualAudioPlayer::Event::SONG:
                song = &sounds.get(e.name);
                songPos = 0;
                songLoop = e.loop;
                songPaused = false;
                break;
            case zen::VirtualAudioPlayer::Event::SONG_STOP:
                song = nullptr;
                break;
            case zen::VirtualAudioPlayer::Event::SONG_PAUSE:
                songPaused = true;
                break;
            case zen::VirtualAudioPlayer::Event::SONG_RESUME:
                songPaused = false;
                break;
            case zen::VirtualAudioPlayer::Event::EFFECT: {
                std::string name = e.name;
                // An older build without the knock played the splash there.
                if (sounds.get(name).empty() && name == "snd/bonk.mp3") name = "snd/splash.mp3";
                const Samples& pcm = sounds.get(name);
                if (isJingle(name))
                    for (size_t i = 0; i < pcm.size() && at + i < total; ++i) background[at + i] += pcm[i];
                else
                    voices.push_back({name, at});
                break;
            }
        }
    }
    runSong(total);

    for (size_t i = 0; i < total; ++i) sum[i] = background[i];
    for (const Voice& v : voices) {
        const Samples& pcm = sounds.get(v.name);
        for (size_t i = 0; i < pcm.size() && v.start + i < total; ++i) sum[v.start + i] += pcm[i];
    }
    // The device: every voice at its gain, summed to 16 bits, then the limiter, block by block.
    RoundMix mix;
    std::vector<float> block;
    zen::MixLimiter limiter(kRate, staging.makeup);
    double peak = 0;
    for (size_t i = 0; i < total; i += 1024) {
        block.assign(sum.begin() + long(i), sum.begin() + long(std::min(total, i + 1024)));
        for (float& v : block) v = std::clamp(v * staging.voiceGain, -1.0f, 32767.0f / 32768.0f);
        if (staging.limit) limiter.process(block.data(), block.size(), 1);
        for (float v : block) {
            const float s = std::round(v * 32768.0f);
            mix.clipped += s >= 32767.0f || s <= -32768.0f;
            peak = std::max(peak, double(std::fabs(v)));
        }
    }
    mix.peakDb = 20 * std::log10(std::max(peak, 1e-10));

    const size_t window = size_t(0.3 * kRate);
    for (const Voice& v : voices) {
        const Samples& pcm = sounds.get(v.name);
        const size_t n = std::min({pcm.size(), window, total - v.start});
        const Samples effect(pcm.begin(), pcm.begin() + long(n));
        const Samples under(background.begin() + long(v.start), background.begin() + long(v.start + n));
        const std::vector<double> a = phoneBands(effect), b = phoneBands(under);
        double best = -200;
        for (size_t k = 0; k < a.size(); ++k) best = std::max(best, a[k] - b[k]);
        EffectFigures& figures = mix.effects[v.name];
        ++figures.played;
        figures.audible += best >= 3.0;
        figures.margins.push_back(best);
    }
    return mix;
}

class RoundMixTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        mixer = std::make_unique<DecodingMixer>();
        ASSERT_TRUE(mixer->opened) << SDL_GetError() << Mix_GetError();
    }
    void TearDown() override {
        mixer.reset();
        GameHarness::TearDown();
    }

    // Every game's bot round at level 1, mixed; a line per game and effect on stdout.
    std::vector<RoundMix> mixEveryGame(Decoder& sounds, const Staging& staging) {
        boot();
        EXPECT_TRUE(startAt("selector"));
        settle();
        std::vector<RoundMix> mixes;
        for (const GameDef& def : gameTable()) {
            srand48(def.id);
            audio().setEventLog(true);
            const double from = audio().getClock();
            // A slow player: misses and burns are heard as well as hits.
            const RoundOutcome round = playBotRound(def.id, 1, 0.5f, [this] { runFrames(1); });
            runSeconds(1.5f);  // the jingle
            EXPECT_TRUE(round.finished) << def.startName;
            std::vector<zen::VirtualAudioPlayer::Event> log = audio().getEventLog();
            for (auto& e : log) e.time -= from;
            audio().setEventLog(false);
            mixes.push_back(mixRound(log, audio().getClock() - from, sounds, staging));
            const RoundMix& mix = mixes.back();
            std::printf("%s (%s): peak %.1f dBFS, %ld clipped samples\n", def.startName,
                        round.won ? "won" : "lost", mix.peakDb, mix.clipped);
            for (const auto& entry : mix.effects) {
                std::vector<double> m = entry.second.margins;
                std::sort(m.begin(), m.end());
                std::printf(
                    "  %-16s %3d played, %3d%% audible, over the song by %.1f dB (median), %.1f (least)\n",
                    entry.first.c_str(), entry.second.played,
                    100 * entry.second.audible / std::max(1, entry.second.played), m[m.size() / 2],
                    m.front());
            }
        }
        return mixes;
    }
    std::unique_ptr<DecodingMixer> mixer;
};

TEST_F(RoundMixTest, EveryGameMixesWithoutClippingAndEveryEffectIsHeard) {
    Decoder sounds(ZORVANT_ASSET_DIR);
    const Staging staging{zen::kMixVoiceGain, zen::kMixMakeup, true};
    const std::vector<RoundMix> mixes = mixEveryGame(sounds, staging);
    ASSERT_EQ(mixes.size(), gameTable().size());
    for (size_t g = 0; g < mixes.size(); ++g) {
        const char* game = gameTable()[g].startName;
        EXPECT_EQ(mixes[g].clipped, 0) << game;
        EXPECT_FALSE(mixes[g].effects.empty()) << game;
        for (const auto& entry : mixes[g].effects)
            EXPECT_GE(entry.second.audible, 0.9 * entry.second.played) << game << " " << entry.first;
    }
}

// The figures of another build's sounds under its own mix (every voice at full level, no limiter):
// ZORVANT_MIX_ASSETS=DIR test_sdl --gtest_also_run_disabled_tests --gtest_filter='*Unstaged*'
TEST_F(RoundMixTest, DISABLED_UnstagedFiguresOfAnotherBuild) {
    const char* dir = std::getenv("ZORVANT_MIX_ASSETS");
    Decoder sounds(dir ? dir : ZORVANT_ASSET_DIR);
    mixEveryGame(sounds, Staging{1.0f, 1.0f, false});
}

}  // namespace
