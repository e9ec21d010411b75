// A frame drawn again only where it changed is the frame drawn whole: every scene `--start` opens
// (its first seconds, a tap on its first button and the transition it starts) and a bot round of
// every game, compared pixel for pixel on every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SceneDirectory.h"
#include "common/Button.h"
#include "engine/director.h"
#include "engine/render/software_renderer.h"
#include "gamebase/game_scene_test.h"
#include "view/data/GameDef.h"

namespace {

using zen::sdl::Raster;
using zen::sdl::SdlRenderer;
using zen::sdl::SoftwareRenderer;

class RedrawChangesTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        const int w = static_cast<int>(frameSize.width), h = static_cast<int>(frameSize.height);
        changes = SdlRenderer::createOffscreen(w, h);
        whole = SdlRenderer::createOffscreen(w, h);
        whole->setRedrawChangesOnly(false);
    }
    void TearDown() override {
        changes.reset();
        whole.reset();
        GameSceneTest::TearDown();
    }

    /// Draws the running scene with both renderers; false (after saying where) when they differ.
    bool sameFrame(const std::string& where) {
        zen::Director::shared().drawScene(*changes);
        zen::Director::shared().drawScene(*whole);
        ++frames;
        redrawnRects += changes->lastChangedRects().size();
        const Raster& a = static_cast<SoftwareRenderer&>(*changes).pixels();
        const Raster& b = static_cast<SoftwareRenderer&>(*whole).pixels();
        for (int y = 0; y < a.height; ++y) {
            const uint32_t* rowA = a.pixels + static_cast<size_t>(y) * a.stride;
            const uint32_t* rowB = b.pixels + static_cast<size_t>(y) * b.stride;
            if (std::memcmp(rowA, rowB, sizeof(uint32_t) * a.width) == 0) continue;
            int x = 0;
            while (rowA[x] == rowB[x]) ++x;
            ADD_FAILURE() << where << ", frame " << frames << ": pixel (" << x << ", " << y << ") is "
                          << std::hex << rowA[x] << ", drawn whole " << rowB[x];
            return false;
        }
        return true;
    }
    /// `count` frames, compared after each.
    bool sameFrames(const std::string& where, int count) {
        for (int i = 0; i < count; ++i) {
            runFrames(1);
            if (!sameFrame(where)) return false;
        }
        return true;
    }

    std::unique_ptr<SdlRenderer> changes, whole;
    int frames = 0;
    size_t redrawnRects = 0;
};

TEST_F(RedrawChangesTest, EveryStartSceneAndWhatItsFirstButtonOpens) {
    for (const std::string& name : SceneDirectory::names()) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        boot();
        ASSERT_TRUE(startAt(name));
        ASSERT_TRUE(sameFrame(name));
        ASSERT_TRUE(sameFrames(name, 150));
        if (Button* button = find<Button>()) {
            tapNode(button);
            ASSERT_TRUE(sameFrames(name + " after a tap", 100));
        }
    }
    // Most frames change only in part: the comparison saw partial redraws, not only whole ones.
    EXPECT_GT(redrawnRects, static_cast<size_t>(frames));
}

// The rounds on the standard art at 480 x 320 (the scenes above have the "hd" art at 960 x 640): a
// round is thousands of frames, each drawn twice, under the sanitizers too.
class RedrawRoundTest : public RedrawChangesTest {
  protected:
    RedrawRoundTest() { frameSize = zen::Size(480, 320); }
};

TEST_F(RedrawRoundTest, ABotRoundOfEveryGame) {
    for (const GameDef& game : gameTable()) {
        SCOPED_TRACE(game.startName);
        TearDown();
        SetUp();
        boot();
        ASSERT_TRUE(startAt(game.startName));
        bool same = true;
        const bool ended = playWithBot(90, 0.25f, [&] { same = same && sameFrame(game.startName); });
        ASSERT_TRUE(same);
        EXPECT_TRUE(ended);
        // The tally that follows the round.
        ASSERT_TRUE(sameFrames(std::string(game.startName) + " tally", 100));
    }
}

}  // namespace
