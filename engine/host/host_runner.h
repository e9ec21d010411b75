// The host-independent `zorvant` program: options, script, launch, the frame loop and what happens at exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_backend.h"
#include "engine/host/host_options.h"

namespace zen {

class Application;

/// What the executable supplies to the runner.
struct HostEnvironment {
    /// Makes the game's application once; the runner launches it.
    std::function<std::unique_ptr<Application>()> createApplication;
    /// Makes the backend for the options (window, or headless when options.headless); `drawOffscreen`
    /// asks a headless backend to draw frames because screenshots are wanted. Null: the run exits 1.
    std::function<std::unique_ptr<HostBackend>(const HostOptions& options, bool drawOffscreen)> createBackend;
    /// The resource root (the generated assets).
    std::string resourceRoot;
    /// The store's file when neither --save nor --headless is given ("" for memory).
    std::function<std::string()> defaultSaveFile;
    /// The names `--start` accepts, checked before anything starts; null accepts any (the game decides).
    std::function<std::vector<std::string>()> startScenes;
};

/// Runs the program with the arguments after its name; returns the exit status: 0 after a normal run,
/// 2 for a bad option, script or start scene, 1 when the host or the app cannot start.
int runHost(const std::vector<std::string>& args, const HostEnvironment& environment);

}  // namespace zen
