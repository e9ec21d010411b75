// The host-independent `zorvant` program: options, script, launch, the frame loop and what happens at exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_backend.h"
#include "engine/host/host_options.h"
#include "engine/host/script.h"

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
    /// What --version prints and --help names.
    std::string version;
    /// The names `--start` accepts, checked before anything starts; null accepts any (the game decides).
    std::function<std::vector<std::string>()> startScenes;
};

class HostSession;
class InputRecorder;
class ScriptPlayer;

/// One run of the program in three stages, for hosts that cannot block in a loop (a web page runs
/// one step per frame of the browser): start(), step() while isRunning(), finish().
class EndSignals;

class HostRun {
  public:
    explicit HostRun(const HostEnvironment& environment);
    ~HostRun();
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;

    /// Parses the arguments, opens the backend and the store and launches the app; false when the
    /// run ends here (--help, a bad option or script, no backend): finish() then gives the status.
    bool start(const std::vector<std::string>& args);
    /// True while frames are wanted (no quit, no failure, frame limit and script not yet reached).
    bool isRunning() const;
    /// Runs one frame.
    void step();
    /// Writes what the options ask for at exit (dump, screenshot, record), flushes and closes the
    /// store and ends the app and the backend; returns the exit status (see runHost).
    int finish();
    const HostOptions& getOptions() const { return options; }
    /// The running session (null before start and after finish).
    HostSession* getSession() { return session.get(); }

  private:
    const HostEnvironment environment;
    HostOptions options;
    std::vector<ScriptCommand> commands;
    std::unique_ptr<HostBackend> backend;
    std::unique_ptr<HostSession> session;
    std::unique_ptr<ScriptPlayer> script;
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<Application> app;
    // SIGTERM, SIGINT and SIGHUP end the run between frames while it lasts
    std::unique_ptr<EndSignals> endSignals;
    int status = 0;
};

/// Runs the program with the arguments after its name; returns the exit status: 0 after a normal run,
/// 2 for a bad option, script or start scene, 1 when the host or the app cannot start.
int runHost(const std::vector<std::string>& args, const HostEnvironment& environment);

}  // namespace zen
