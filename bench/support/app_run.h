// What the benchmarks of the game share: the real app on the headless host at 960 x 640 ("hd"), as the
// scene tests run it, started at a named scene; the game layer found once; the bot's touches.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SceneDirectory.h"
#include "autoplay/AutoPlay.h"
#include "engine/director.h"
#include "engine/render/sdl_renderer.h"
#include "gamebase/game_scene_test.h"
#include "view/data/GameDef.h"
#include "view/game/BaseGame.h"

namespace bench {

/// The names `zorvant --start` knows that are games, in the order of the table of games.
inline std::vector<std::string> gameSceneNames() {
    std::vector<std::string> games;
    for (const GameDef& game : gameTable()) games.push_back(game.startName);
    return games;
}

/// The scenes a player sees that `zorvant --start` opens: the front-end and every game.
inline std::vector<std::string> realSceneNames() {
    std::vector<std::string> scenes;
    for (const std::string& name : SceneDirectory::names())
        if (name != "demo") scenes.push_back(name);
    return scenes;
}

/// The first node of class T under `node`, depth-first; null when there is none.
template <class T>
T* findFirst(zen::Node* node) {
    if (!node) return nullptr;
    if (auto* typed = dynamic_cast<T*>(node)) return typed;
    for (zen::Node* child : node->getChildren())
        if (T* found = findFirst<T>(child)) return found;
    return nullptr;
}

/// The test fixture of the game scenes, driven by hand: open() ... close() around each use.
class AppRun : public GameSceneTest {
  public:
    void TestBody() override {}
    /// The headless host, the in-memory store and the process-wide state of a fresh start.
    void open() { SetUp(); }
    void close() { TearDown(); }
    /// The app launched (the launch scene running, no frame yet).
    void launch() { boot(); }
    /// Launches and opens the scene as `zorvant --start NAME` does (one frame runs); false when the
    /// name is unknown.
    bool start(const std::string& name) {
        launch();
        return startAt(name);
    }
    using EngineHarness::platform;
    using EngineHarness::runFrames;
    using GameHarness::prepareRecord;

    /// The offscreen renderer (made on first use).
    zen::sdl::SdlRenderer& renderer() {
        platform().enableDrawing();
        return *platform().getOffscreenRenderer();
    }
    /// Draws the running scene as a screenshot would.
    void draw() { zen::Director::shared().drawScene(renderer()); }

    /// The game layer of the running scene, looked up once after the start (the game's own state is
    /// then read from it, not searched for every frame).
    BaseGame* findGame() {
        game = findFirst<BaseGame>(currentScene());
        return game;
    }
    BaseGame* getGame() const { return game; }
    /// One frame with the bot's touches (it also dismisses the teaching hint).
    void playFrame() {
        AutoPlay::deliver(bot.touchesFor(zen::Director::shared().getRunningScene()));
        runFrames(1);
    }
    /// Starts the game and lets the bot play `seconds` of it; false (after saying why) when the game
    /// cannot be started or its round ends before.
    bool startPlaying(const std::string& name, float seconds) {
        if (!start(name) || !findGame()) {
            std::fprintf(stderr, "bench: no game scene '%s'\n", name.c_str());
            return false;
        }
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            playFrame();
            if (game->isOver()) return false;
        }
        return true;
    }

  private:
    AutoPlay bot;
    BaseGame* game = nullptr;
};

/// Registers `make(name)` for every game of this build's table, by its `--start` name.
template <class Make>
void forEveryGame(const char*, Make make) {
    for (const GameDef& game : gameTable()) make(std::string(game.startName));
}

}  // namespace bench
