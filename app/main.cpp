// The `zorvant` executable: the game in a window by default, or headless for tests, bots and benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_paths.h"
#include "engine/host/host_runner.h"

#if __has_include("engine/sdl/window_backend.h")
#include "engine/sdl/window_backend.h"
#define ZORVANT_HAVE_WINDOW 1
#endif

#if __has_include("AppShell.h")
#include "AppShell.h"
#else
#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"

namespace {

// Stands in for the game's application until it exists: one scene with a title.
class AppShell : public zen::Application {
  public:
    bool onLaunch() override {
        zen::Scene* scene = zen::Scene::create();
        if (zen::Label* title = zen::Label::create("Zorvant", "fonts/hylxtj.ttf", 24)) {
            title->setPosition(240, 160);
            scene->addChild(title);
        }
        zen::Director::shared().runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { zen::Director::shared().stopAnimation(); }
    void onEnterForeground() override { zen::Director::shared().startAnimation(); }
};

}  // namespace
#endif

namespace {

std::unique_ptr<zen::HostBackend> makeBackend(const zen::HostOptions& options, bool drawOffscreen) {
    if (options.headless) {
        auto backend = std::make_unique<zen::HeadlessBackend>(options.chinese);
        if (drawOffscreen) backend->getHeadlessPlatform().enableDrawing();
        return backend;
    }
#ifdef ZORVANT_HAVE_WINDOW
    return zen::sdl::createWindowBackend(options);
#else
    std::fprintf(stderr, "zorvant: this build has no window backend; use --headless\n");
    return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    zen::HostEnvironment environment;
    environment.createApplication = [] { return std::unique_ptr<zen::Application>(new AppShell()); };
    environment.createBackend = makeBackend;
    environment.resourceRoot = zen::resourceRootFromEnvironment(ZORVANT_ASSET_DIR);
    environment.defaultSaveFile = zen::defaultSaveFile;
    return zen::runHost(std::vector<std::string>(argv + 1, argv + argc), environment);
}
