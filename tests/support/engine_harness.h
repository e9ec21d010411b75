// The fixture of scene tests: a headless host with virtual time, generated assets, a fresh store, and
// helpers to run frames, touch the screen in design points, and read the scene tree or its dump.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_session.h"
#include "engine/host/script_player.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace zen {
class Application;
}  // namespace zen

class EngineHarness : public ::testing::Test {
  protected:
    // Settings SetUp reads: change them in the derived fixture's constructor.
    bool chinese = false;
    zen::Size frameSize{960, 640};
    /// Device memory the host part reports (0: the machine's).
    int memoryMegabytes = 0;
    /// A temporary store file instead of an in-memory store.
    bool persistentStore = false;

    void SetUp() override;
    void TearDown() override;

    zen::HeadlessPlatform& platform() { return backend->getHeadlessPlatform(); }
    zen::VirtualAudioPlayer& audio() { return platform().getAudio(); }
    zen::HostSession& session() { return *hostSession; }
    /// The app whose background and foreground hooks background()/foreground() call (not owned).
    void attachApplication(zen::Application* app);
    /// The store's file ("" when it is in memory).
    const std::string& storePath() const { return storeFile; }

    /// Runs frames of 0.02 s (the animation interval).
    void runFrames(int count);
    void runSeconds(float seconds);
    /// Down now, up in the next frame (two frames run), like the script's `tap`.
    void tap(float x, float y);
    /// Delivered before the next frame; no frame runs.
    void down(int id, float x, float y);
    void move(int id, float x, float y);
    void up(int id, float x, float y);
    void cancel(int id, float x, float y);
    /// Down, one move per frame over `seconds`, up at the end point, like the script's `swipe`.
    void swipe(float x1, float y1, float x2, float y2, float seconds);
    void back();
    void background();
    void foreground();
    /// Plays script text (failing the test on a bad line) until it is done.
    void runScript(const std::string& text);

    /// {"frame", "time", "scene", ...} as `--dump` writes it.
    Json::Value dump() const;
    /// Missing assets reported since SetUp.
    const std::vector<std::string>& missingAssets() const;
    zen::Scene* runningScene() const;
    /// Nodes of class T under `root` (the running scene by default), depth-first in drawing order.
    template <class T>
    std::vector<T*> nodesOfType(zen::Node* root = nullptr) const {
        std::vector<T*> found;
        collect(root ? root : static_cast<zen::Node*>(runningScene()), [&found](zen::Node* node) {
            if (auto* typed = dynamic_cast<T*>(node)) found.push_back(typed);
        });
        return found;
    }
    /// From the running scene, each step the first child with that tag; null when a step is missing.
    zen::Node* nodeByTagPath(std::initializer_list<int> tags) const;
    /// Dump nodes whose "type" is `type`, depth-first.
    static std::vector<Json::Value> findInDump(const Json::Value& node, const std::string& type);

  private:
    static void collect(zen::Node* node, const std::function<void(zen::Node*)>& visit);
    void play(const std::vector<zen::ScriptCommand>& commands);

    std::unique_ptr<zen::HeadlessBackend> backend;
    std::unique_ptr<zen::HostSession> hostSession;
    std::unique_ptr<zen::ScriptPlayer> player;
    std::string storeFile;
};
