// SoundUtils on the headless host's virtual audio player: songs, effects, the song-end watch, and
// pause and stop states. The songs are small MP3 streams made here, of known lengths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/file_locator.h"
#include "support/temp_resources.h"
#include "widgets/widget_fixture.h"

namespace {

// MPEG-1 layer III, 32 kbit/s, 32 kHz, mono: 144 bytes and 36 ms per frame.
std::string mp3Bytes(int frames) {
    // Each frame is a 4-byte header followed by zeros. Its size follows from the stream's rates:
    // 144 x 32000 / 32000 = 144 bytes without padding, and 1152 samples at 32 kHz last 36 ms.
    // Changing the header bytes would change both the frame size and the song lengths the timing
    // tests count on.
    std::string bytes;
    for (int i = 0; i < frames; ++i) {
        std::string frame(144, '\0');
        frame[0] = '\xff';
        frame[1] = '\xfb';
        frame[2] = '\x18';
        frame[3] = '\xc0';
        bytes += frame;
    }
    return bytes;
}

class SoundTest : public WidgetTest {
  protected:
    // The songs are written before initValues, which loads them. The resource root is set again
    // after the base SetUp, so the temporary tree is in force whatever the base did to the root.
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* song : kSongs) files.write(std::string("snd/") + song, mp3Bytes(28));  // about 1 s
        zen::FileLocator::shared().setResourceRoot(files.root);
        sound = Singleton<SoundUtils>::instance();
        sound->initValues();
    }
    // Stopping also drops the listener. That matters because a listener can be a local of the test
    // body, already gone by now, while the sound object is reached through a singleton and not
    // owned by the fixture.
    void TearDown() override {
        sound->stopMusic();
        WidgetTest::TearDown();
    }

    static constexpr const char* kSongs[] = {
        "pelvorin1.mp3",    "pelvorin24.mp3", "pelvorin3.mp3", "pelvorin5.mp3", "pelvorincommon.mp3",
        "pelvorinmenu.mp3", "gamewin.mp3",    "gamelose.mp3",  "hit.mp3",       "splash.mp3",
        "coin.mp3",         "button.mp3",     "throw.mp3",     "burn.mp3",      "bonk.mp3"};
    // Being a member, the tree exists before SetUp and is removed only after TearDown.
    TempResources files;
    SoundUtils* sound = nullptr;
};

TEST_F(SoundTest, InitValuesPreloadsEverythingAndResetsTheState) {
    // Listener, pause flag and playing song are all moved off their reset values first, so the
    // second initValues has something to undo.
    sound->setListener(&receiver);
    sound->setPause(true);
    sound->playMenuBack();
    sound->initValues();
    EXPECT_EQ(sound->getListener(), nullptr);
    EXPECT_FALSE(sound->isPause());
    EXPECT_TRUE(sound->isStopped());
    EXPECT_TRUE(missingAssets().empty());
}

TEST_F(SoundTest, SongsOfTheTablePlayOnceAndTheMenuSongLoops) {
    const char* expected[] = {"snd/pelvorin1.mp3",  "snd/pelvorin24.mp3", "snd/pelvorin3.mp3",
                              "snd/pelvorin24.mp3", "snd/pelvorin5.mp3",  "snd/pelvorincommon.mp3"};
    for (int i = 0; i < 6; ++i) {
        sound->playGameBack(static_cast<MUSIC_FILE>(i));
        EXPECT_EQ(audio().currentMusic(), expected[i]) << i;
        EXPECT_FALSE(audio().isMusicLooping());
        EXPECT_FALSE(sound->isStopped());
    }
    sound->playMenuBack();
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
}

TEST_F(SoundTest, ActionEffectsPlayTheirFilesAndOthersNothing) {
    // Nine values are tried: 0 to 6 give the seven files in order, while -1 and 7, just outside
    // the range, add nothing to the list.
    for (int i = -1; i <= 7; ++i) sound->playActionEffect(static_cast<ACTION_SOUND>(i));
    EXPECT_EQ(audio().getPlayedEffects(),
              (std::vector<std::string>{"snd/hit.mp3", "snd/splash.mp3", "snd/coin.mp3", "snd/button.mp3",
                                        "snd/throw.mp3", "snd/burn.mp3", "snd/bonk.mp3"}));
}

TEST_F(SoundTest, NumbersOutsideTheTablePlayNothing) {
    for (int number : {6, -1, 100}) {
        sound->playGameBack(static_cast<MUSIC_FILE>(number));
        EXPECT_EQ(audio().currentMusic(), "");
        EXPECT_TRUE(sound->isStopped());
    }
    sound->playMenuBack();
    // With a song already playing, a number outside the table leaves it running instead of
    // stopping it.
    sound->playGameBack(static_cast<MUSIC_FILE>(6));
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
}

TEST_F(SoundTest, EffectsPlayWinUnlessLose) {
    sound->playGameEffect(EFFECT_WIN);
    sound->playGameEffect(EFFECT_LOSE);
    sound->playGameEffect(static_cast<EFFECT_TYPE>(7));
    EXPECT_EQ(audio().getPlayedEffects(),
              (std::vector<std::string>{"snd/gamewin.mp3", "snd/gamelose.mp3", "snd/gamewin.mp3"}));
}

TEST_F(SoundTest, TheListenerHearsEveryCheckAfterTheSongEndsUntilRemoved) {
    sound->setListener(&receiver);
    sound->playGameBack(MUSIC_GAME1);
    // The watch prints a line with each call to the listener; the capture lets the test compare
    // the number of lines with the number of calls.
    testing::internal::CaptureStdout();
    // The song lasts 28 x 36 ms = 1.008 s.
    runFrames(45);
    // 45 frames are 0.9 s, still inside the song. The next 30 reach 1.5 s, which leaves about 0.5
    // s of checks after the end.
    EXPECT_EQ(receiver.calls, 0);
    runFrames(30);
    ASSERT_GE(receiver.calls, 5);
    // The watch runs every 1/30 s, which at 0.02 s per frame is every second frame.
    for (size_t i = 1; i < receiver.callFrames.size(); ++i)
        EXPECT_EQ(receiver.callFrames[i] - receiver.callFrames[i - 1], 2u);
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    std::string expected;
    for (int i = 0; i < receiver.calls; ++i) expected += "ok\n";
    EXPECT_EQ(printed, expected);
    sound->removeListener();
    const int calls = receiver.calls;
    // The song is still over during these 0.6 s, so only the removal keeps the count from growing.
    runFrames(30);
    EXPECT_EQ(receiver.calls, calls);
}

TEST_F(SoundTest, AListenerThatRestartsTheSongIsCalledOncePerPlaying) {
    struct Replaying : SoundListener {
        SoundUtils* sound;
        int calls = 0;
        void onFinish() override {
            // Restarting inside the callback means the next check finds a song playing again, so
            // the calls don't repeat as they do for a listener that does nothing.
            ++calls;
            sound->playGameBack(MUSIC_GAME3);
        }
    } listener;
    listener.sound = sound;
    sound->setListener(&listener);
    sound->playGameBack(MUSIC_GAME3);
    testing::internal::CaptureStdout();
    // Three playings take 3.024 s and each end is noticed at most two frames late, so the third
    // call falls within these 3.2 s; a fourth would need over 4 s.
    runFrames(160);  // a little over three playings
    std::fflush(stdout);
    // The text is dropped; this call ends the capture.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener.calls, 3);
}

TEST_F(SoundTest, StopClearsTheListenerAndResumeAfterStopDoesNothing) {
    sound->setListener(&receiver);
    sound->playMenuBack();
    sound->stopMusic();
    EXPECT_EQ(sound->getListener(), nullptr);
    EXPECT_TRUE(sound->isStopped());
    sound->resumeMusic();
    EXPECT_EQ(audio().currentMusic(), "");
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    runFrames(10);
    EXPECT_EQ(receiver.calls, 0);
}

TEST_F(SoundTest, ResumeWaitsWhileAPauseDialogIsUp) {
    sound->playMenuBack();
    sound->pauseMusic();
    // The flag is separate from the paused music: pauseMusic holds the song, while the flag makes
    // resumeMusic leave it held. Once the flag is cleared, resumeMusic is called again to continue
    // the same song.
    sound->setPause(true);
    sound->resumeMusic();
    EXPECT_TRUE(audio().isMusicPaused());
    sound->setPause(false);
    sound->resumeMusic();
    EXPECT_FALSE(audio().isMusicPaused());
    EXPECT_EQ(audio().currentMusic(), "snd/pelvorinmenu.mp3");
    EXPECT_FALSE(sound->isStopped());
}

}  // namespace
