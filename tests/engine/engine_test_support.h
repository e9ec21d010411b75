// Shared helpers of the engine unit tests: a clean director with a running scene, frame stepping at
// 0.02 s, probe nodes that log their lifecycle and timer calls, and a renderer that records draws.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace enginetest {

constexpr float FRAME = 0.02f;

/// The frame mainLoop is running now (1 for the first frame after a reset).
inline unsigned long long currentFrame() {
    return zen::Director::shared().getFrameCount() + 1;
}

/// A node that records its lifecycle calls and the frames its timer fired in.
class Probe : public zen::Node {
  public:
    /// An autoreleased probe of type T (Probe or a subclass of it).
    template <class T = Probe>
    static T* make(const std::string& name, std::vector<std::string>* log = nullptr) {
        auto* probe = new T();
        probe->init();
        probe->name = name;
        probe->log = log;
        probe->autorelease();
        return probe;
    }
    static Probe* create(const std::string& name, std::vector<std::string>* log = nullptr) {
        return make<Probe>(name, log);
    }
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    void onEntryTransitionFinished() override {
        Node::onEntryTransitionFinished();
        note("entered");
    }
    void onExitTransitionStarted() override {
        Node::onExitTransitionStarted();
        note("exiting");
    }
    void onExit() override {
        Node::onExit();
        note("exit");
    }
    void cleanup() override {
        Node::cleanup();
        note("cleanup");
    }
    void tick(float dt) {
        frames.push_back(currentFrame());
        passed.push_back(dt);
        if (onTick) onTick(this);
    }
    void other(float) { otherFrames.push_back(currentFrame()); }
    void note(const std::string& what) {
        if (log) log->push_back(name + ":" + what);
    }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::vector<unsigned long long> frames, otherFrames;
    std::vector<float> passed;
    std::function<void(Probe*)> onTick;
};

/// A plain reference-counted target for global timers; counts its calls.
class Counter : public zen::Object {
  public:
    static Counter* create() {
        auto* counter = new Counter();
        counter->autorelease();
        return counter;
    }
    void tick(float) { frames.push_back(currentFrame()); }
    void call() { ++calls; }
    void callNode(zen::Node* node) { nodes.push_back(node); }
    std::vector<unsigned long long> frames;
    std::vector<zen::Node*> nodes;
    int calls = 0;
};

/// Records every draw call.
class RecordingRenderer : public zen::Renderer {
  public:
    struct Quad {
        zen::Texture* texture;
        zen::Rect source;
        bool rotated;
        zen::Affine transform;
        zen::Rect quad;
        zen::Color4 tint;
        bool flipX;
    };
    struct Text {
        std::string fontPath;
        float fontSize;
        zen::Rect box;
        zen::Color4 color;
    };
    void beginFrame(zen::Color4) override {}
    void endFrame() override {}
    void drawTexture(zen::Texture* texture, const zen::Rect& source, bool rotated,
                     const zen::Affine& transform, const zen::Rect& quad, zen::Color4 tint,
                     bool flipX) override {
        quads.push_back({texture, source, rotated, transform, quad, tint, flipX});
    }
    void drawSolid(const zen::Affine&, const zen::Rect&, zen::Color4) override {}
    void drawText(const std::string& fontPath, float fontSize, const zen::TextLayout&, zen::HAlign,
                  zen::VAlign, const zen::Affine&, const zen::Rect& box, zen::Color4 color) override {
        texts.push_back({fontPath, fontSize, box, color});
    }
    void setScissor(const zen::Rect&) override {}
    void clearScissor() override {}
    void beginOffscreen() override {}
    void endOffscreen() override {}
    void compositeOffscreen(const zen::Rect&, uint8_t) override {}
    void releaseTexture(zen::Texture*) override {}

    std::vector<Quad> quads;
    std::vector<Text> texts;
};

/// A fresh director with a running empty scene; frames run at 0.02 s.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        zen::Director::shared().reset();
        scene = zen::Scene::create();
        zen::Director::shared().runWithScene(scene);
    }
    void TearDown() override { zen::Director::shared().reset(); }
    /// Runs `count` frames of 0.02 s (or `dt`).
    void frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) zen::Director::shared().mainLoop(dt);
    }
    zen::Scene* scene = nullptr;
};

}  // namespace enginetest
