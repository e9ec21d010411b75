// The page's pictures between two steps: a node that moved is drawn part way, a node put elsewhere
// at once is drawn where it is; and drawing them changes nothing the game computes (a bot round of
// every game gives the same scene trees and save with a picture drawn between every two steps).
#include "engine/host/inbetween.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene.h"
#include "gamebase/game_scene_test.h"
#include "view/data/GameDef.h"

namespace {

using zen::Color4;
using zen::ColorLayer;
using zen::Director;
using zen::Inbetween;
using zen::Vec2;
using zen::sdl::SdlRenderer;

class InbetweenTest : public GameSceneTest {
  protected:
    InbetweenTest() { frameSize = zen::Size(480, 320); }
    void SetUp() override {
        GameSceneTest::SetUp();
        renderer = SdlRenderer::createOffscreen(480, 320);
    }
    void TearDown() override {
        renderer.reset();
        GameSceneTest::TearDown();
    }
    /// The first white column on the frame's row at design height `y` (-1: none).
    int whiteFrom(float y) {
        const int row = static_cast<int>(320 - y);
        for (int x = 0; x < 480; ++x)
            if (renderer->readPixel(x, row).r == 255) return x;
        return -1;
    }
    std::unique_ptr<SdlRenderer> renderer;
};

struct Move {
    const char* name;
    Vec2 to;
    int drawnFrom;  // at half way
};

TEST_F(InbetweenTest, AMovedNodeIsDrawnPartWayAndOnePutElsewhereWhereItIs) {
    const Move moves[] = {
        {"moved", Vec2(120, 100), 110},          // 20 points: half way
        {"unmoved", Vec2(100, 100), 100},        // stays
        {"put elsewhere", Vec2(300, 100), 300},  // 200 points in one step: a jump, not a motion
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        zen::Scene* scene = zen::Scene::create();
        ColorLayer* box = ColorLayer::create(Color4(255, 255, 255, 255), 20, 20);
        box->setPosition(100, 100);
        scene->addChild(box);
        Director::shared().runWithScene(scene);
        Inbetween inbetween;
        inbetween.keepPoses();
        box->setPosition(move.to);
        inbetween.keepPoses();
        inbetween.draw(*renderer, 0.5f);
        EXPECT_EQ(whiteFrom(110), move.drawnFrom);
        // the node has its own place back, and drawn whole it is there
        EXPECT_EQ(box->getPosition(), move.to);
        inbetween.draw(*renderer, 1);
        EXPECT_EQ(whiteFrom(110), static_cast<int>(move.to.x));
        // a node new at the last step is drawn where it is
        ColorLayer* added = ColorLayer::create(Color4(255, 255, 255, 255), 10, 10);
        added->setPosition(20, 200);
        scene->addChild(added);
        inbetween.keepPoses();
        inbetween.draw(*renderer, 0.25f);
        EXPECT_EQ(whiteFrom(205), 20);
    }
}

TEST_F(InbetweenTest, PicturesBetweenTheStepsChangeNothingTheGameComputes) {
    const float betweens[] = {0.17f, 0.83f, 0.5f, 0.0f, 0.67f, 0.33f};
    for (const GameDef& game : gameTable()) {
        SCOPED_TRACE(game.startName);
        std::vector<Json::Value> runs[2];
        for (int drawn = 0; drawn < 2; ++drawn) {
            TearDown();
            SetUp();
            boot();
            ASSERT_TRUE(startAt(game.startName));
            Inbetween inbetween;
            int frame = 0;
            playWithBot(20, 0.25f, [&] {
                if (drawn) {
                    inbetween.keepPoses();
                    inbetween.draw(*renderer, betweens[frame % 6]);
                }
                if (++frame % 25 == 0) runs[drawn].push_back(dump());
            });
            runs[drawn].push_back(dump());
            runs[drawn].push_back(savedRecord());
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "at sample " << i;
    }
}

}  // namespace
