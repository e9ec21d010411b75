// MP3 durations from frame headers and the headless player's virtual song clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/mp3_duration.h"
#include "engine/audio/virtual_audio_player.h"
#include "engine/file_locator.h"
#include "support/temp_resources.h"

using namespace zen;

namespace {

// One MPEG frame: a header and zero bytes up to its length.
std::string frame(unsigned char b1, unsigned char b2, unsigned char b3, size_t length) {
    // The length must be at least 4, as the header bytes are written without a check.
    std::string bytes(length, '\0');
    bytes[0] = char(0xff);
    bytes[1] = char(b1);
    bytes[2] = char(b2);
    bytes[3] = char(b3);
    return bytes;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes (418 padded), 1152 samples.
std::string mpeg1Frames(int count) {
    // A frame at this rate averages 144 * 128000 / 44100 = 417.96 bytes, so lengths must vary
    // within a stream. Every third frame is padded here, which makes a reader take the length from
    // each header instead of assuming a fixed one.
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += i % 3 == 2 ? frame(0xfb, 0x92, 0x00, 418) : frame(0xfb, 0x90, 0x00, 417);
    return bytes;
}

// The size is stored as four groups of 7 bits, high group first: 300 becomes 0, 0, 2, 44, since 2
// * 128 + 44 = 300. The body must stay below 2^28 bytes to fit.
std::string id3v2Tag(size_t bodySize) {
    std::string tag = "ID3";
    tag += std::string{char(4), char(0), char(0)};
    tag += std::string{char((bodySize >> 21) & 0x7f), char((bodySize >> 14) & 0x7f),
                       char((bodySize >> 7) & 0x7f), char(bodySize & 0x7f)};
    return tag + std::string(bodySize, '\xff');  // sync-like bytes inside the tag must be skipped
}

std::string xingFrame() {
    std::string info = frame(0xfb, 0x90, 0x00, 417);
    // The marker sits after the 4 header bytes and the 32 bytes of side information of an MPEG-1
    // stereo frame; replacing 4 bytes with 4 keeps the frame length.
    info.replace(4 + 32, 4, "Info");
    return info;
}

TEST(Mp3DurationTest, SumsTheFramesOfTheFile) {
    const double mpeg1Frame = 1152.0 / 44100;
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
    };
    // In the cut-off case six frames take 4 * 417 + 2 * 418 = 2504 bytes and 2502 are kept, so the
    // last one lacks 2 bytes and must not count. Input without frames gives 0.
    const Case cases[] = {
        {"plain", mpeg1Frames(100), 100 * mpeg1Frame},
        {"id3v2 and id3v1 tags", id3v2Tag(300) + mpeg1Frames(40) + "TAG" + std::string(125, 'x'),
         40 * mpeg1Frame},
        {"info frame holds no audio", xingFrame() + mpeg1Frames(10), 10 * mpeg1Frame},
        {"junk between frames", mpeg1Frames(5) + "junk!!" + mpeg1Frames(5), 10 * mpeg1Frame},
        {"cut-off last frame", mpeg1Frames(6).substr(0, 6 * 417), 5 * mpeg1Frame},
        {"mpeg-2 22.05 kHz",
         [] {
             std::string b;
             for (int i = 0; i < 30; ++i) b += frame(0xf3, 0x80, 0x00, 208);  // 64 kbit/s, 576 samples
             return b;
         }(),
         30 * 576.0 / 22050},
        {"not audio", std::string(5000, 'a'), 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(mpegAudioDuration(c.bytes), c.seconds, 1e-9);
    }
}

TEST(Mp3DurationTest, MeasuresAFileMadeByLame) {
    // The encoder is an outside program, so a machine without it skips the test instead of failing
    // it.
    if (std::system("command -v lame > /dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
    TempResources files;
    const std::string dir = files.root;
    {
        // 1.5 s of a 16-bit mono 44.1 kHz square wave.
        std::ofstream raw(dir + "/tone.raw", std::ios::binary);
        // 66150 samples at 44100 a second are 1.5 s. The stream lives in its own block so that it
        // is flushed and closed before the encoder reads the file.
        for (int i = 0; i < 66150; ++i) {
            // The sign flips every 50 samples, so a period is 100 samples, or 441 Hz.
            const short sample = (i / 50) % 2 ? 8000 : -8000;
            raw.write(reinterpret_cast<const char*>(&sample), 2);
        }
    }
    const std::string command =
        "lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 64 '" + dir + "/tone.raw' '" +
        dir + "/tone.mp3'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes;
    ASSERT_TRUE(FileLocator::readFile(dir + "/tone.mp3", bytes));
    // The encoder pads to whole frames and adds its delay: at most a few frames more.
    const double seconds = mpegAudioDuration(bytes);
    EXPECT_GE(seconds, 1.5);
    // Three frames are about 0.078 s.
    EXPECT_LT(seconds, 1.5 + 3 * 1152.0 / 44100);
}

class VirtualAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files.write("song.mp3", mpeg1Frames(50));  // 1.306 s
        files.write("hit.mp3", mpeg1Frames(2));
        // The record of reported files lives outside the player, so it is cleared before and after
        // each test; otherwise a name reported earlier could print no line here.
        clearReportedMissingAssets();
    }
    void TearDown() override { clearReportedMissingAssets(); }
    // Each step is 0.02 s, so a count of 50 is one second of virtual time; no real time passes.
    void frames(int count) {
        for (int i = 0; i < count; ++i) player.advance(0.02f);
    }
    TempResources files;
    VirtualAudioPlayer player;
};

TEST_F(VirtualAudioTest, ASongPlaysForItsDurationThenStops) {
    player.playBackgroundMusic("song.mp3", false);
    EXPECT_NEAR(player.getMusicDuration(), 50 * 1152.0 / 44100, 1e-9);
    EXPECT_EQ(player.currentMusic(), "song.mp3");
    // The song lasts 1.306 s, so 65 steps fall just short of its end and the 66th crosses it.
    frames(65);  // 1.30 s
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    frames(1);  // 1.32 s
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    EXPECT_EQ(player.currentMusic(), "");
}

TEST_F(VirtualAudioTest, ALoopedSongStartsOverAndPausedTimeDoesNotCount) {
    player.playBackgroundMusic("song.mp3", true);
    frames(66);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());
    // The time past the end carries over into the next round: 1.32 - 1.306 leaves about 0.014 s.
    // The tolerance is wider than for durations because the clock is fed float steps.
    EXPECT_NEAR(player.getMusicPosition(), 1.32 - 50 * 1152.0 / 44100, 1e-5);
    player.pauseBackgroundMusic();
    const double at = player.getMusicPosition();
    // Ten seconds, several times the song's length, so a clock that kept running would show. The
    // position is then compared exactly.
    frames(500);
    EXPECT_TRUE(player.isBackgroundMusicPlaying());  // paused counts as playing
    EXPECT_TRUE(player.isMusicPaused());
    EXPECT_EQ(player.getMusicPosition(), at);
    player.resumeBackgroundMusic();
    frames(1);
    EXPECT_NEAR(player.getMusicPosition(), at + 0.02, 1e-6);
    player.stopBackgroundMusic(true);
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
}

// Three requests give two lines: none.mp3 is reported once, although it is asked for first as
// music and then as an effect.
TEST_F(VirtualAudioTest, MissingFilesAreReportedAndNothingPlays) {
    testing::internal::CaptureStderr();
    player.playBackgroundMusic("snd/none.mp3", true);
    player.playEffect("snd/none.mp3");
    player.preloadEffect("snd/gone.mp3");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    EXPECT_EQ(printed, "missing asset: snd/none.mp3\nmissing asset: snd/gone.mp3\n");
    EXPECT_TRUE(player.getPlayedEffects().empty());
}

TEST_F(VirtualAudioTest, EffectsAndSongsOverTheirCapsAreRefusedWithOneLineEach) {
    // 700 frames with 233 of them padded are 292133 bytes, above the 262144 an effect may have.
    files.write("long.mp3", mpeg1Frames(700));
    // A single byte over the song cap.
    files.write("endless.mp3", std::string(kSongFileCap + 1, '\0'));
    // Reads the size from disk when called, so the expected text must be built before long.mp3 is
    // written again with fewer frames.
    const auto size = [&](const char* name) {
        return std::to_string(std::filesystem::file_size(files.root + "/" + name));
    };
    testing::internal::CaptureStderr();
    // The preload and both plays are refused, but only the first prints a line.
    player.preloadEffect("long.mp3");
    player.playEffect("long.mp3");
    player.playEffect("long.mp3");
    player.playBackgroundMusic("endless.mp3", true);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed,
              "missing asset: long.mp3 (" + size("long.mp3") +
                  " bytes: more than the 262144 bytes an effect may have)\nmissing asset: endless.mp3 (" +
                  size("endless.mp3") + " bytes: more than the 16777216 bytes a song may have)\n");
    EXPECT_TRUE(player.getPlayedEffects().empty());
    EXPECT_FALSE(player.isBackgroundMusicPlaying());
    // At the cap a file is taken.
    files.write("long.mp3", mpeg1Frames(600));
    // The name is the same as the one refused above, so its report is forgotten before it is
    // played again. The file now has 600 * 417 + 200 = 250400 bytes.
    clearReportedMissingAssets();
    player.playEffect("long.mp3");
    EXPECT_EQ(player.getPlayedEffects().size(), 1u);
}

TEST_F(VirtualAudioTest, EffectsAreRecordedInOrder) {
    player.playEffect("hit.mp3");
    player.playEffect("hit.mp3");
    EXPECT_EQ(player.getPlayedEffects(), (std::vector<std::string>{"hit.mp3", "hit.mp3"}));
    // Ending the player also empties the record of effects.
    player.end();
    EXPECT_TRUE(player.getPlayedEffects().empty());
}

// The list of names is bounded while the counter is not: after 10 * kept + 1 plays the oldest
// names are gone, the newest is at the back, and the count is still the full number.
TEST_F(VirtualAudioTest, ALongRunKeepsOnlyTheLastEffectsButCountsThemAll) {
    const size_t kept = VirtualAudioPlayer::kEffectsKept;
    for (size_t i = 0; i < 10 * kept; ++i) player.playEffect("hit.mp3");
    player.playEffect("song.mp3");
    EXPECT_EQ(player.getPlayedEffects().size(), kept);
    EXPECT_EQ(player.getPlayedEffects().back(), "song.mp3");
    EXPECT_EQ(player.getPlayedEffects().front(), "hit.mp3");
    EXPECT_EQ(player.getPlayedEffectCount(), static_cast<long long>(10 * kept + 1));
    // Resets the counter along with the list.
    player.clearPlayedEffects();
    EXPECT_EQ(player.getPlayedEffectCount(), 0);
}

}  // namespace
