// The `zorvant` executable: the game in a window by default, or headless for tests, bots and benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "AppShell.h"
#include "SceneDirectory.h"
#include "build_version.h"
#include "engine/application.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_paths.h"
#include "engine/host/host_runner.h"
#include "engine/sdl/window_backend.h"
#ifdef __EMSCRIPTEN__
#include "engine/sdl/web_host.h"
#endif

namespace {

std::unique_ptr<zen::HostBackend> makeBackend(const zen::HostOptions& options, bool drawOffscreen) {
    if (options.headless) {
        auto backend = std::make_unique<zen::HeadlessBackend>(options.chinese);
        if (drawOffscreen) backend->getHeadlessPlatform().enableDrawing();
        return backend;
    }
    return zen::sdl::createWindowBackend(options);
}

}  // namespace

int main(int argc, char** argv) {
    zen::HostEnvironment environment;
    environment.createApplication = [] { return std::unique_ptr<zen::Application>(new AppShell()); };
    environment.createBackend = makeBackend;
    // Installed: /usr/games/zorvant reads /usr/share/games/zorvant; in a build tree, build/app/zorvant
    // reads build/assets.
    environment.resourceRoot = zen::resourceRootFromEnvironment(zen::resourceRootBeside(
        zen::executablePath(), {"../share/games/zorvant", "../assets"}, "manifest.json"));
    environment.defaultSaveFile = zen::defaultSaveFile;
    environment.startScenes = &SceneDirectory::names;
    environment.version = ZORVANT_BUILD_VERSION;
#ifdef __EMSCRIPTEN__
    // The page's file packages put the assets here; it runs the frames after main has returned.
    environment.resourceRoot = "/assets";
    zen::sdl::startWebHost(std::vector<std::string>(argv + 1, argv + argc), environment);
    return 0;
#else
    return zen::runHost(std::vector<std::string>(argv + 1, argv + argc), environment);
#endif
}
