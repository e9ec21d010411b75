// The fixture of the widget and dialog tests: the headless host with pictures of known sizes made in
// memory (so the tests do not depend on the generated art), a running test scene whose layer records
// the touches that reach it, and a receiver for button, clock and dialog callbacks.
#pragma once

#include <string>
#include <vector>

#include "common/SoundListener.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/engine_harness.h"

/// Adds a frame of `width` x `height` points to the frame cache; `pointScale` 2 makes it an "hd" one.
inline void addTestFrame(const std::string& name, float width, float height, float pointScale = 1) {
    zen::Texture* texture = zen::Texture::create("/memory/" + name, static_cast<int>(width * pointScale),
                                                 static_cast<int>(height * pointScale), pointScale);
    zen::SpriteFrame* frame =
        zen::SpriteFrame::create(texture, zen::Rect(0, 0, width * pointScale, height * pointScale), false,
                                 zen::Vec2(), zen::Size(width, height));
    zen::FrameCache::shared().addFrame(frame, name);
}

/// A full-window layer that counts the touches no targeted handler swallowed.
class RecordingLayer : public zen::Layer {
  public:
    static RecordingLayer* create() { return zen::createAutoreleased<RecordingLayer>(); }
    bool init() override {
        if (!zen::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override { began += touches.size(); }
    void onTouchesMoved(const std::vector<zen::Touch*>& touches) override { moved += touches.size(); }
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override { ended += touches.size(); }

    size_t began = 0, moved = 0, ended = 0;
};

/// Records the callbacks it receives; the song-end watch counts as a call.
class Receiver : public zen::Object, public SoundListener {
  public:
    Receiver() = default;
    void onBtn(void* data) { buttonData.push_back(data); }
    void onCall() {
        ++calls;
        callFrames.push_back(zen::Director::shared().getFrameCount());
    }
    void onFinish() override { onCall(); }

    std::vector<void*> buttonData;
    int calls = 0;
    /// Director frame (0-based) during which each call ran.
    std::vector<unsigned long long> callFrames;
};

class WidgetTest : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        addTestFrame("btn_01.png", 60, 30);
        addTestFrame("btn_02.png", 60, 30);
        addTestFrame("gameui/watch.png", 60, 60);
        addTestFrame("strenthenIn.png", 20, 100);
        addTestFrame("strenthenOut.png", 24, 104);
        addTestFrame("pop.png", 50, 60);
        for (int i = 1; i <= 4; ++i) addTestFrame("hitef/combo_0" + std::to_string(i) + ".png", 32, 32);
        scene = zen::Scene::create();
        layer = RecordingLayer::create();
        scene->addChild(layer);
        zen::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        EngineHarness::TearDown();
        receiver.buttonData.clear();
    }

    zen::Scene* scene = nullptr;
    RecordingLayer* layer = nullptr;
    Receiver receiver;
};
