// The mixer player on SDL's file-writing audio driver (no sound card needed, runs faster than real
// time), and the silent fallback.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/virtual_audio_player.h"
#include "engine/file_locator.h"
#include "engine/sdl/sdl_audio_player.h"
#include "support/temp_resources.h"

namespace {

// Plays sound files through the SDL mixer player without a sound card, then checks which player
// the factory hands out. Every fixture test opens its own player after the driver variables and
// the asset root are set, because open() depends on them. The asset root and the list of missing
// files are shared by the whole process, so they are put back or cleared afterwards. Playback runs
// on its own, and tests that wait for it poll the player with a limit.
class MixerPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        // The "disk" driver writes the mix to a file without waiting between buffers.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // The mix itself is of no interest, so it is thrown away.
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        savedRoot = zen::FileLocator::shared().getResourceRoot();
        zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
        // Clears what earlier tests may have reported, so the exact comparisons of the list see
        // only this test's files.
        zen::clearReportedMissingAssets();
        player = zen::sdl::SdlAudioPlayer::open();
        ASSERT_NE(player, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The player goes first, while the driver and asset root it was opened with are still in
        // force.
        player.reset();
        unsetenv("SDL_AUDIODRIVER");
        zen::FileLocator::shared().setResourceRoot(savedRoot);
        zen::clearReportedMissingAssets();
    }
    // Waits (bounded) until the song stops by itself.
    bool songEnds() {
        // At most 2000 polls of 5 ms, about 10 s; a song that never ends makes the result false
        // instead of hanging the test.
        for (int i = 0; i < 2000 && player->isBackgroundMusicPlaying(); ++i) SDL_Delay(5);
        return !player->isBackgroundMusicPlaying();
    }

    std::unique_ptr<zen::sdl::SdlAudioPlayer> player;
    std::string savedRoot;
};

TEST_F(MixerPlayer, ASongPlaysPausesResumesAndStops) {
    player->playBackgroundMusic("snd/pelvorinmenu.mp3", true);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_EQ(player->currentMusic(), "snd/pelvorinmenu.mp3");
    player->pauseBackgroundMusic();
    EXPECT_TRUE(player->isBackgroundMusicPlaying()) << "a paused song counts as playing";
    player->resumeBackgroundMusic();
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    player->stopBackgroundMusic(true);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    // Stopping also clears the name, so an empty string means no current song.
    EXPECT_EQ(player->currentMusic(), "");
    player->playBackgroundMusic("snd/pelvorinmenu.mp3", false);  // loads again after the release
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_TRUE(zen::reportedMissingAssets().empty());
}

TEST_F(MixerPlayer, ASongPlayedOnceEndsAndALoopedOneGoesOn) {
    player->playBackgroundMusic("snd/gamewin.mp3", false);
    ASSERT_TRUE(player->isBackgroundMusicPlaying());
    EXPECT_TRUE(songEnds());
    // A song that runs out clears the name by itself, without a call to stop.
    EXPECT_EQ(player->currentMusic(), "");

    player->playBackgroundMusic("snd/gamewin.mp3", true);
    SDL_Delay(300);  // far longer than the jingle takes to mix on this driver
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
}

TEST_F(MixerPlayer, MissingFilesAreReportedOnceAndNothingPlays) {
    player->playBackgroundMusic("snd/none.mp3", true);
    player->playBackgroundMusic("snd/none.mp3", true);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->playEffect("snd/none.wav");
    player->playEffect("snd/none.wav");
    // Two requests per file leave one entry each, in the order of the first request. Songs and
    // effects share the list.
    EXPECT_EQ(zen::reportedMissingAssets(), (std::vector<std::string>{"snd/none.mp3", "snd/none.wav"}));
}

// A page brings the other songs after the menu's: a song on its way is no missing asset, and once
// here it plays.
TEST_F(MixerPlayer, ASongOnItsWayIsNotMissingAndPlaysOnceItIsHere) {
    TempResources files;
    zen::FileLocator::shared().setArrivalCheck(
        [](const std::string& name) { return name == "snd/late.mp3"; });
    player->preloadBackgroundMusic("snd/late.mp3");
    player->preloadEffect("snd/late.mp3");
    player->playBackgroundMusic("snd/late.mp3", true);
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    EXPECT_TRUE(zen::reportedMissingAssets().empty());
    std::filesystem::copy_file(std::string(ZORVANT_ASSET_DIR) + "/snd/gamewin.mp3",
                               files.pathOf("snd/late.mp3"));
    player->playBackgroundMusic("snd/late.mp3", true);
    EXPECT_TRUE(player->isBackgroundMusicPlaying());
    // a name not on its way is missing as ever
    player->playBackgroundMusic("snd/none.mp3", true);
    zen::FileLocator::shared().setArrivalCheck(nullptr);
    EXPECT_EQ(zen::reportedMissingAssets(), (std::vector<std::string>{"snd/none.mp3"}));
}

TEST_F(MixerPlayer, EffectsPlayOverTheSongAndEndFreesEverything) {
    player->playBackgroundMusic("snd/pelvorinmenu.mp3", true);
    player->preloadEffect("snd/gamelose.mp3");
    player->playEffect("snd/gamelose.mp3");
    // Played twice in a row, so the second start may overlap the first one and the song.
    player->playEffect("snd/gamelose.mp3");
    EXPECT_TRUE(zen::reportedMissingAssets().empty());
    player->end();
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
    player->playBackgroundMusic("snd/pelvorinmenu.mp3", true);  // after end: silent, harmless
    EXPECT_FALSE(player->isBackgroundMusicPlaying());
}

TEST(SilentPlayer, MutedOrWithoutADeviceTheVirtualPlayerStandsIn) {
    testing::internal::CaptureStderr();
    auto muted = zen::sdl::createAudioPlayer(true);
    EXPECT_NE(dynamic_cast<zen::VirtualAudioPlayer*>(muted.get()), nullptr);
    // Also ends the capture; the second half needs one of its own.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "muting is silent on stderr too";

    // A driver name SDL does not know makes opening the device fail on every machine, with or
    // without a sound card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    auto first = zen::sdl::createAudioPlayer(false);
    // The second failure is there for the last check: the player falls back again but the message
    // is not repeated.
    auto second = zen::sdl::createAudioPlayer(false);
    std::string said = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<zen::VirtualAudioPlayer*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<zen::VirtualAudioPlayer*>(second.get()), nullptr);
    EXPECT_NE(said.find("the game runs silent"), std::string::npos) << said;
    // The first and last match are at the same place only if the text occurs once. The check above
    // is needed as well, since two failed searches would also be equal.
    EXPECT_EQ(said.find("the game runs silent"), said.rfind("the game runs silent")) << "said once";
}

// The window's player opens its device after the first frame: the song asked for before (paused or
// not) then plays on the mixer; muted, nothing opens.
TEST(DeferredPlayer, TheSongAskedForBeforeTheDeviceOpensPlaysOnIt) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const std::string savedRoot = zen::FileLocator::shared().getResourceRoot();
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    for (bool mute : {false, true}) {
        zen::sdl::DeferredAudioPlayer player(mute);
        player.playBackgroundMusic("snd/pelvorinmenu.mp3", true);
        player.pauseBackgroundMusic();
        EXPECT_EQ(Mix_PlayingMusic(), 0) << "no device before openDevice";
        player.openDevice();
        EXPECT_EQ(player.currentMusic(), "snd/pelvorinmenu.mp3");
        EXPECT_TRUE(player.isBackgroundMusicPlaying());
        EXPECT_EQ(Mix_PausedMusic(), mute ? 0 : 1) << mute;
        player.resumeBackgroundMusic();
        EXPECT_EQ(Mix_PlayingMusic() && !Mix_PausedMusic(), !mute) << mute;
        player.end();
    }
    unsetenv("SDL_AUDIODRIVER");
    zen::FileLocator::shared().setResourceRoot(savedRoot);
}

// The page brings the songs after the menu's pictures: the menu's song, asked for before its file is
// here, starts once the file has come (looped, and paused if the game paused it meanwhile); one stopped
// meanwhile does not. Whether the device was open or not, muted or not, nothing is reported missing.
TEST(DeferredPlayer, ASongAskedForBeforeItsFileCameStartsWhenItComes) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    zen::clearReportedMissingAssets();
    struct Case {
        bool mute, openFirst, pause, stop;
    };
    for (const Case& c :
         {Case{false, true, false, false}, Case{false, false, false, false}, Case{false, true, true, false},
          Case{false, true, false, true}, Case{true, true, false, false}, Case{true, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "mute " << c.mute << ", device open first " << c.openFirst
                                        << ", paused " << c.pause << ", stopped " << c.stop);
        TempResources files;
        zen::FileLocator::shared().setArrivalCheck(
            [](const std::string& name) { return name.rfind("snd/", 0) == 0; });
        zen::sdl::DeferredAudioPlayer player(c.mute);
        if (c.openFirst) player.openDevice();
        player.preloadBackgroundMusic("snd/late.mp3");
        player.preloadEffect("snd/hit.mp3");
        player.playEffect("snd/hit.mp3");
        player.playBackgroundMusic("snd/late.mp3", true);
        if (c.pause) player.pauseBackgroundMusic();
        if (c.stop) player.stopBackgroundMusic(true);
        player.advance(0.02f);
        if (!c.openFirst) player.openDevice();
        player.advance(0.02f);
        EXPECT_FALSE(player.isBackgroundMusicPlaying()) << "its file is not here yet";
        std::filesystem::copy_file(std::string(ZORVANT_ASSET_DIR) + "/snd/gamewin.mp3",
                                   files.pathOf("snd/late.mp3"));
        player.advance(0.02f);
        const bool plays = !c.stop;
        EXPECT_EQ(player.isBackgroundMusicPlaying(), plays);
        EXPECT_EQ(player.currentMusic(), plays ? "snd/late.mp3" : "");
        if (!c.mute) {
            EXPECT_EQ(Mix_PlayingMusic() != 0, plays);
        }
        // (the mixer keeps its pause flag when no song plays)
        if (!c.mute && plays) {
            EXPECT_EQ(Mix_PausedMusic() != 0, c.pause);
        }
        // looped: still on after far longer than the jingle takes to mix on this driver
        if (plays && !c.mute && !c.pause) {
            SDL_Delay(300);
            EXPECT_TRUE(player.isBackgroundMusicPlaying());
        }
        player.end();
        zen::FileLocator::shared().setArrivalCheck(nullptr);
    }
    EXPECT_TRUE(zen::reportedMissingAssets().empty());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
