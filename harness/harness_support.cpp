// The headless game for the harnesses, as the `zorvant` executable builds it.
#include "harness_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AppShell.h"
#include "SceneDirectory.h"
#include "engine/headless/headless_backend.h"
#include "engine/host/host_paths.h"

namespace harness {

// The factory lambda keeps its own copy of `created`, so the caller's function object may be gone
// by the time the host makes the application. The pointer it hands over does not own: the returned
// `unique_ptr` does.
zen::HostEnvironment headlessGame(std::function<void(zen::Application*)> created) {
    zen::HostEnvironment environment;
    environment.createApplication = [created] {
        auto app = std::unique_ptr<zen::Application>(new AppShell());
        if (created) created(app.get());
        return app;
    };
    environment.createBackend = [](const zen::HostOptions& options, bool) {
        return std::unique_ptr<zen::HostBackend>(new zen::HeadlessBackend(options.chinese));
    };
    environment.resourceRoot = zen::resourceRootFromEnvironment(ZORVANT_ASSET_DIR);
    environment.startScenes = &SceneDirectory::names;
    return environment;
}

bool readArguments(int argc, char** argv, const char* usage, const char* title, const char* noun,
                   Arguments& out) {
    long& count = out.count;
    unsigned& seed = out.seed;
    std::string& path = out.path;
    char* end = nullptr;
    if (argc == 4) count = std::strtol(argv[1], &end, 10);
    // The order of these tests matters: `end` is still null unless there were exactly three
    // arguments, and the first test stops before it is read. "12x" leaves `end` at the x and is
    // refused, as is "-3".
    if (argc != 4 || *end != '\0' || count < 0) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    path = argv[3];
    std::printf("%s: %ld %s, seed %u (replay: %s %ld %u %s)\n", title, count, noun, seed, argv[0], count,
                seed, path.c_str());
    // Flushed now, because a crash later in the run would lose a buffered replay line.
    std::fflush(stdout);
    return true;
}

}  // namespace harness
