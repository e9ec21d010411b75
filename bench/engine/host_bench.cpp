// Headless host speed: whole frames (input, frame handlers, director step, audio and clock) on an idle
// scene, as `zorvant --headless` runs them.
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_session.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/scene.h"

namespace {

// Builds one two-layer scene on a fresh director, then times only the session steps, since the
// benchmark clock starts when the loop does.
void BM_HeadlessIdleFrame(benchmark::State& state) {
    zen::HeadlessBackend backend;
    zen::setPlatform(&backend.getPlatform());
    zen::Director::shared().reset();
    zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
    zen::Scene* scene = zen::Scene::create();
    zen::Layer* layer = zen::Layer::create();
    layer->setTouchEnabled(true);
    layer->setBackKeyEnabled(true);
    scene->addChild(layer);
    scene->addChild(zen::ColorLayer::create(zen::Color4(40, 60, 80, 255)));
    zen::Director::shared().runWithScene(scene);
    zen::HostSession session(backend);
    for (auto _ : state) session.step();
    state.SetItemsProcessed(state.iterations());
    // The count is divided by CPU time, as UseRealTime is not set: 50000 steps in 2 s of CPU time
    // show as 25000.
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    zen::Director::shared().reset();
    // The platform was obtained from the local backend, so the shared pointer is cleared before
    // that backend is destroyed on return.
    zen::setPlatform(nullptr);
}
BENCHMARK(BM_HeadlessIdleFrame);

}  // namespace
