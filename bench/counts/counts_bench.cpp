// The operations whose instruction counts future changes are held to, each run a fixed number of
// times inside zorvantCountedOperation: bench/instruction_counts.py runs them under callgrind,
// collecting only inside that function. Timings from a plain run are a by-product.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/director.h"
#include "engine/render/png_file.h"
#include "support/app_run.h"
#include "support/busy_scene.h"
#include "support/save_record.h"
#include "support/sprite_scene.h"

// What callgrind counts (its name is the script's --toggle-collect pattern).
__attribute__((noinline)) void zorvantCountedOperation(const std::function<void()>& operation) {
    operation();
}

namespace {

void BM_CountEngineUpdate(benchmark::State& state) {
    bench::buildBusyScene();
    for (auto _ : state) zorvantCountedOperation([] { zen::Director::shared().mainLoop(0.02f); });
    zen::Director::shared().reset();
}

// With the bot (its decision counted), or the game's frame alone with the bot's hands off.
void BM_CountGameFrame(benchmark::State& state, const std::string& name, bool withBot) {
    bench::AppRun run;
    run.open();
    if (!run.startPlaying(name, 3)) {
        state.SkipWithError(("cannot play " + name).c_str());
    } else if (withBot) {
        for (auto _ : state) zorvantCountedOperation([&run] { run.playFrame(); });
    } else {
        for (auto _ : state) zorvantCountedOperation([&run] { run.runFrames(1); });
    }
    run.close();
}

void BM_CountDraw(benchmark::State& state, const std::string& name) {
    bench::AppRun run;
    run.open();
    const bool game = name.rfind("game", 0) == 0;
    if (!(game ? run.startPlaying(name, 6) : run.start(name))) {
        state.SkipWithError(("cannot start " + name).c_str());
    } else {
        if (!game) run.runFrames(300);
        run.renderer().setRedrawChangesOnly(false);  // the same frame each time, drawn whole
        run.draw();                                  // pictures load on the first frame
        for (auto _ : state) zorvantCountedOperation([&run] { run.draw(); });
    }
    run.close();
}

// The draws of a game in play, each after a frame of the bot's play (not counted): drawn where the
// frame changed, or (`whole`) drawn whole every frame.
void BM_CountPlayedDraw(benchmark::State& state, const std::string& name, bool whole) {
    bench::AppRun run;
    run.open();
    if (!run.startPlaying(name, 6)) {
        state.SkipWithError(("cannot play " + name).c_str());
    } else {
        run.renderer().setRedrawChangesOnly(!whole);
        run.draw();
        for (auto _ : state) {
            run.playFrame();
            zorvantCountedOperation([&run] { run.draw(); });
        }
    }
    run.close();
}

void BM_CountSaveData(benchmark::State& state, bool inMemory) {
    bench::SaveRecord record(inMemory);
    for (auto _ : state) zorvantCountedOperation([&record] { record.saveChanged(); });
}

void BM_CountTurnedSprites(benchmark::State& state) {
    bench::SpriteScene scene = bench::turnedSprites();
    for (auto _ : state) zorvantCountedOperation([&scene] { scene.draw(); });
}

// A game 1 frame written as a screenshot.
void BM_CountScreenshot(benchmark::State& state) {
    bench::AppRun run;
    run.open();
    const std::string path = (std::filesystem::temp_directory_path() / "count_screenshot.png").string();
    if (!run.startPlaying("game1", 2)) {
        state.SkipWithError("cannot play game1");
    } else {
        run.draw();
        for (auto _ : state) zorvantCountedOperation([&] { run.renderer().savePng(path); });
    }
    run.close();
    std::remove(path.c_str());
}

// The largest "hd" sheet decoded and premultiplied, as a scene's first frame waits for it.
void BM_CountDecodeSheet(benchmark::State& state) {
    const std::string path = std::string(ZORVANT_ASSET_DIR) + "/hd/game/gcommon.png";
    for (auto _ : state)
        zorvantCountedOperation([&] {
            zen::sdl::RasterPicture picture;
            if (!zen::sdl::readPremultipliedPng(path, picture))
                state.SkipWithError(("cannot decode " + path).c_str());
        });
}

const bool registered = [] {
    benchmark::RegisterBenchmark("Count/EngineUpdate", BM_CountEngineUpdate)->Iterations(20);
    bench::forEveryGame("instruction counts", [](const std::string& name) {
        benchmark::RegisterBenchmark(("Count/GameFrame/" + name).c_str(), BM_CountGameFrame, name, true)
            ->Iterations(50);
        benchmark::RegisterBenchmark(("Count/GameFrameWithoutBot/" + name).c_str(), BM_CountGameFrame, name,
                                     false)
            ->Iterations(50);
        for (bool whole : {false, true})
            benchmark::RegisterBenchmark(("Count/PlayedDraw/" + name + (whole ? "/whole" : "")).c_str(),
                                         BM_CountPlayedDraw, name, whole)
                ->Iterations(100);
    });
    for (const std::string& name : bench::realSceneNames())
        benchmark::RegisterBenchmark(("Count/Draw/" + name).c_str(), BM_CountDraw, name)->Iterations(10);
    benchmark::RegisterBenchmark("Count/SaveData", BM_CountSaveData, false)->Iterations(20);
    benchmark::RegisterBenchmark("Count/SaveDataInMemory", BM_CountSaveData, true)->Iterations(20);
    benchmark::RegisterBenchmark("Count/TurnedSprites", BM_CountTurnedSprites)->Iterations(5);
    benchmark::RegisterBenchmark("Count/Screenshot", BM_CountScreenshot)->Iterations(3);
    benchmark::RegisterBenchmark("Count/DecodeSheet", BM_CountDecodeSheet)->Iterations(3);
    return true;
}();

}  // namespace
