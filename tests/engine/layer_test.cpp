// Layers: touch and back-key registration while running, back-key order, colour layers.
#include "engine/layer.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "scene_probe.h"

using namespace zen;
using scenetest::CallLogRenderer;
using scenetest::LogLayer;

namespace {

class LayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The director is shared by the whole process, so it is reset before and after each test
        // to keep scenes and handlers from leaking into the next one.
        Director::shared().reset();
        scene = Scene::create();
        // The scene is running from here on, so a layer added to it registers at once, without a
        // frame in between.
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().reset(); }
    TouchDispatcher& dispatcher() { return Director::shared().getTouchDispatcher(); }
    Scene* scene = nullptr;
    // Layers keep a pointer to this vector. As a fixture member it lives until after TearDown has
    // reset the director.
    std::vector<std::string> log;
};

TEST_F(LayerTest, ALayerFillsTheWindowFromItsCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(480, 320));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(LayerTest, TouchAndBackKeyAreRegisteredOnlyWhileRunning) {
    LogLayer* layer = LogLayer::create("a", &log);
    // The cast selects the layer's MultiTouchHandler part, the type the dispatcher looks up.
    EXPECT_FALSE(dispatcher().hasHandler(static_cast<MultiTouchHandler*>(layer)));
    scene->addChild(layer);
    EXPECT_TRUE(dispatcher().hasHandler(static_cast<MultiTouchHandler*>(layer)));
    dispatcher().dispatch(TouchPhase::BEGAN, {{0, Vec2(5, 5)}});
    Director::shared().dispatchBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began 0", "a:back"}));
    // Keeps the layer alive across its removal so that the pointer can still be checked; the
    // release at the end of the test balances it.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher().hasHandler(static_cast<MultiTouchHandler*>(layer)));
    log.clear();
    Director::shared().dispatchBackKey();
    dispatcher().dispatch(TouchPhase::BEGAN, {{1, Vec2(5, 5)}});
    EXPECT_TRUE(log.empty());
    layer->release();
}

TEST_F(LayerTest, SwitchingTouchAndBackKeyOffWhileRunningUnregisters) {
    LogLayer* layer = LogLayer::create("a", &log);
    scene->addChild(layer);
    // LogLayer::create switches both on, so the layer is already registered when these calls turn
    // them off.
    layer->setTouchEnabled(false);
    layer->setBackKeyEnabled(false);
    dispatcher().dispatch(TouchPhase::BEGAN, {{0, Vec2(5, 5)}});
    Director::shared().dispatchBackKey();
    EXPECT_TRUE(log.empty());
    // Takes effect straight away because the layer is still running; it need not leave and enter
    // the scene again.
    layer->setBackKeyEnabled(true);
    Director::shared().dispatchBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"a:back"}));
}

TEST_F(LayerTest, TheBackKeyGoesToLayersInRegistrationOrder) {
    LogLayer* first = LogLayer::create("first", &log);
    LogLayer* second = LogLayer::create("second", &log);
    LogLayer* inner = LogLayer::create("inner", &log);
    // The inner layer joins its parent before either is running, so both register during the one
    // call that adds the first layer to the scene.
    first->addChild(inner);
    scene->addChild(first);
    scene->addChild(second);
    Director::shared().dispatchBackKey();
    // A layer registers before the layers it holds.
    EXPECT_EQ(log, (std::vector<std::string>{"first:back", "inner:back", "second:back"}));
}

TEST_F(LayerTest, ALayerRemovedByAnEarlierBackKeyHandlerIsNotCalled) {
    LogLayer* first = LogLayer::create("first", &log);
    LogLayer* second = LogLayer::create("second", &log);
    scene->addChild(first);
    scene->addChild(second);
    // Changes the handlers in the middle of a dispatch: the removed layer must be skipped, and the
    // one added must wait for the next back key.
    first->onBack = [&] {
        second->removeFromParent();  // frees it
        scene->addChild(LogLayer::create("late", &log));
    };
    Director::shared().dispatchBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"first:back"}));
    // The callback holds a pointer to the freed second layer, so it has to go before the back key
    // is sent again.
    first->onBack = nullptr;
    log.clear();
    Director::shared().dispatchBackKey();
    EXPECT_EQ(log, (std::vector<std::string>{"first:back", "late:back"}));
}

TEST_F(LayerTest, AColourLayerFillsItsRectangleWithColourAndOpacity) {
    ColorLayer* full = ColorLayer::create(Color4(10, 20, 30, 40));
    EXPECT_EQ(full->getContentSize(), Size(480, 320));
    EXPECT_EQ(full->getColor(), Color3(10, 20, 30));
    EXPECT_EQ(full->getOpacity(), 40);
    ColorLayer* part = ColorLayer::create(Color4(1, 2, 3, 255), 100, 50);
    EXPECT_EQ(part->getContentSize(), Size(100, 50));
    // Replaces the alpha of 255 given at creation, which is why the drawn colour ends in 128. The
    // full-window layer was never added to the scene, so only one solid call is logged.
    part->setOpacity(128);
    scene->addChild(part);
    CallLogRenderer renderer;
    Director::shared().drawScene(renderer);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"begin", "solid 1,2,3,128", "end"}));
}

}  // namespace
