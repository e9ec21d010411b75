// Test scenes and layers that log their lifecycle, touches and back keys, and a renderer that logs calls.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace scenetest {

/// A scene that writes "NAME:enter", "NAME:entered", "NAME:exiting", "NAME:exit", "NAME:cleanup".
class LogScene : public zen::Scene {
  public:
    // The caller gets an autoreleased scene and must retain it or hand it to an owner to keep it.
    // The log is borrowed and must outlive the scene, which still writes to it while exiting and
    // cleaning up.
    static LogScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new LogScene();
        scene->init();
        scene->name = name;
        // Has to be set before the scene runs, because the callbacks use the pointer without a
        // null check.
        scene->log = log;
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        // The base call comes first here and in the other overrides, so anything logged from
        // inside it appears ahead of this scene's own line.
        Scene::onEnter();
        log->push_back(name + ":enter");
    }
    void onEntryTransitionFinished() override {
        Scene::onEntryTransitionFinished();
        log->push_back(name + ":entered");
    }
    void onExitTransitionStarted() override {
        Scene::onExitTransitionStarted();
        log->push_back(name + ":exiting");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(name + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log->push_back(name + ":cleanup");
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
};

/// A layer with touches and the back key enabled that logs "NAME:began 0,..." style lines.
class LogLayer : public zen::Layer {
  public:
    static LogLayer* create(const std::string& name, std::vector<std::string>* log) {
        auto* layer = new LogLayer();
        layer->init();
        layer->name = name;
        layer->log = log;
        // The layer is not running yet, so these two calls only take note of the wish;
        // registration follows when it enters a running scene.
        layer->setTouchEnabled(true);
        layer->setBackKeyEnabled(true);
        layer->autorelease();
        return layer;
    }
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override { note("began", touches); }
    void onTouchesMoved(const std::vector<zen::Touch*>& touches) override { note("moved", touches); }
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override { note("ended", touches); }
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override { note("cancelled", touches); }
    void onBackKey() override {
        log->push_back(name + ":back");
        // Logged first, so the line stands ahead of whatever the callback causes. The test guards
        // against an empty std::function, which would throw when called.
        if (onBack) onBack();
    }
    void note(const std::string& what, const std::vector<zen::Touch*>& touches) {
        std::string line = name + ":" + what;
        // Adds one id per touch, each after a space: touches 0 and 1 on layer "a" give "a:began 0
        // 1".
        for (zen::Touch* touch : touches) line += " " + std::to_string(touch->getId());
        log->push_back(line);
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onBack;
};

/// Logs every renderer call as one short line ("solid 0,0,0,255", "offscreen", "composite 0,0 40x40 128").
class CallLogRenderer : public zen::Renderer {
  public:
    void beginFrame(zen::Color4) override { calls.push_back("begin"); }
    void endFrame() override { calls.push_back("end"); }
    // The arguments are dropped, so a test sees that a texture was drawn and when, but not which
    // one or where.
    void drawTexture(zen::Texture*, const zen::Rect&, bool, const zen::Affine&, const zen::Rect&, zen::Color4,
                     bool) override {
        calls.push_back("texture");
    }
    void drawSolid(const zen::Affine&, const zen::Rect&, zen::Color4 c) override {
        // Writes the components as decimal numbers, so an opaque black fill reads "solid
        // 0,0,0,255".
        calls.push_back("solid " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                        std::to_string(c.b) + "," + std::to_string(c.a));
    }
    void drawText(const std::string&, float, const zen::TextLayout&, zen::HAlign, zen::VAlign,
                  const zen::Affine&, const zen::Rect&, zen::Color4) override {
        calls.push_back("text");
    }
    void setScissor(const zen::Rect&) override { calls.push_back("scissor"); }
    void clearScissor() override { calls.push_back("noscissor"); }
    void beginOffscreen() override { calls.push_back("offscreen"); }
    // Logged as "onscreen", which makes the pair around offscreen drawing easy to tell apart in a
    // list.
    void endOffscreen() override { calls.push_back("onscreen"); }
    void compositeOffscreen(const zen::Rect& r, uint8_t opacity) override {
        char line[96];
        // %g leaves out trailing zeros, giving "40x40" rather than "40.000000x40.000000". The
        // opacity is promoted to int when passed, as %d requires, and snprintf cuts a line that
        // would overrun the buffer.
        std::snprintf(line, sizeof line, "composite %g,%g %gx%g %d", r.origin.x, r.origin.y, r.size.width,
                      r.size.height, opacity);
        calls.push_back(line);
        // Also keeps the unrounded values, so a test can compare numbers without reading them back
        // out of the text.
        composites.push_back({r, opacity});
    }
    // Not logged, so textures freed during a test do not disturb the expected list of calls.
    void releaseTexture(zen::Texture*) override {}

    struct Composite {
        zen::Rect rect;
        uint8_t opacity;
    };
    std::vector<std::string> calls;
    std::vector<Composite> composites;
};

}  // namespace scenetest
