// Resident memory of a fresh process that has drawn every "hd" picture the game can load: the app at
// 960 x 640 visits every scene `zorvant --start` lists (a game played by its bot for two seconds),
// then shows each "hd" picture no scene drew in a scene of its own. Run twice in child processes, with
// the pictures of scenes that left the stage kept (as before they were released) and released.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/host/host_hooks.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/app_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kModeVariable = "ZORVANT_BENCH_MEMORY_TOUR";
constexpr const char* kOutVariable = "ZORVANT_BENCH_MEMORY_OUT";

// A value of /proc/self/status in MB ("VmRSS:", "VmHWM:").
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The child: the tour in this fresh process; writes "peak_MB rss_MB pictures" to the out file.
void BM_MemoryTourChild(benchmark::State& state) {
    const char* mode = std::getenv(kModeVariable);
    const char* out = std::getenv(kOutVariable);
    if (!out) {
        state.SkipWithError("no file to report to");
        return;
    }
    for (auto _ : state) {
        bench::AppRun run;
        run.open();
        run.renderer().setReleaseUnseenPictures(std::string(mode) == "release");
        run.launch();
        for (const std::string& name : bench::realSceneNames()) {
            if (!zen::HostHooks::shared().runStartHandler(name)) continue;
            run.runFrames(1);
            const bool game = run.findGame() != nullptr;
            for (int frame = 0; frame < 100; ++frame) {
                if (game) {
                    run.playFrame();
                } else {
                    run.runFrames(1);
                }
                if (frame % 5 == 0) run.draw();
            }
        }
        // Every "hd" picture, each shown alone unless a scene drew it already (it is then cached).
        const fs::path hd = fs::path(ZORVANT_ASSET_DIR) / "hd";
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(hd, error))
            if (entry.path().extension() == ".png") names.insert(fs::relative(entry.path(), hd).string());
        int pictures = 0;
        for (const std::string& name : names) {
            zen::Texture* texture = zen::TextureCache::shared().load(name);
            if (!texture) continue;
            ++pictures;
            zen::Scene* scene = zen::Scene::create();
            zen::Sprite* sprite = zen::Sprite::createWithFrame(zen::SpriteFrame::create(
                texture, zen::Rect(0, 0, texture->getPixelWidth(), texture->getPixelHeight()), false,
                zen::Vec2(), texture->getContentSize()));
            sprite->setPosition(240, 160);
            scene->addChild(sprite);
            zen::Director::shared().replaceScene(scene);
            run.runFrames(1);
            run.draw();
            run.draw();
        }
        const double rss = statusMegabytes("VmRSS:");
        std::ofstream(out) << std::max(statusMegabytes("VmHWM:"), rss) << " " << rss << " " << pictures
                           << "\n";
        run.close();
    }
}
// Only in the child processes BM_ResidentMemoryAllHdPictures starts.
const bool childRegistered =
    std::getenv(kModeVariable) &&
    benchmark::RegisterBenchmark("BM_MemoryTourChild", BM_MemoryTourChild)->Iterations(1);

// Runs the tour in a child process; false when it did not report.
bool tourInChild(const std::string& mode, double& peak, double& rss, int& pictures) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
    const std::string out = (fs::temp_directory_path() / ("bench_memory_" + mode + ".txt")).string();
    fs::remove(out);
    const std::string command = std::string(kModeVariable) + "=" + mode + " " + kOutVariable + "=" + out +
                                " '" + self + "' --benchmark_filter='^BM_MemoryTourChild/' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(out);
    return static_cast<bool>(in >> peak >> rss >> pictures);
}

void BM_ResidentMemoryAllHdPictures(benchmark::State& state) {
    for (auto _ : state) {
        double keptPeak = 0, keptRss = 0, peak = 0, rss = 0;
        int keptPictures = 0, pictures = 0;
        if (!tourInChild("keep", keptPeak, keptRss, keptPictures) ||
            !tourInChild("release", peak, rss, pictures)) {
            state.SkipWithError("the child process did not report");
            break;
        }
        state.counters["pictures"] = pictures;
        state.counters["peak_MB"] = peak;
        state.counters["end_MB"] = rss;
        state.counters["kept_peak_MB"] = keptPeak;
        state.counters["kept_end_MB"] = keptRss;
        state.counters["peak_ratio"] = keptPeak > 0 ? peak / keptPeak : 0;
    }
}
BENCHMARK(BM_ResidentMemoryAllHdPictures)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
