// The `zorvant` run: parse, set up the engine on the backend, launch the app, loop, and clean up.
#include "engine/host/host_runner.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/application.h"
#include "engine/audio_player.h"
#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/host/host_hooks.h"
#include "engine/host/host_session.h"
#include "engine/host/input_recorder.h"
#include "engine/host/script_player.h"
#include "engine/key_value_store.h"
#include "engine/platform.h"

namespace zen {

namespace {

// Carries one program run from arguments to exit status. start() checks the options, script and
// scene name before it opens a backend, then joins platform, store, session and app and launches.
// The loop calls step() while isRunning() agrees, and finish() writes the requested outputs and
// takes everything down in a fixed order. The stages share a status where 0 means no failure: any
// other value stops the loop and skips the outputs. Termination signals only set a flag that is
// read between frames.
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "zorvant: %s\n", message.c_str());
    return status;
}

// Builds the text the recorder puts in the record's first comment line, for a person to copy the
// options from. With seed 7 and English it reads "zorvant input record; replay with --script FILE
// --seed 7 --lang en".
std::string replayHeader(const HostOptions& options) {
    std::string header = "zorvant input record; replay with --script FILE";
    if (options.hasSeed) header += " --seed " + std::to_string(options.seed);
    header += options.chinese ? " --lang zh" : " --lang en";
    if (!options.startScene.empty()) header += " --start " + options.startScene;
    if (options.autoplay) header += " --autoplay";
    if (options.campaign) header += " --campaign";
    return header;
}

// Has to be known before the backend is made, because createBackend takes the answer as an
// argument. A screenshot command anywhere in the script counts as much as the option does.
bool wantsScreenshots(const HostOptions& options, const std::vector<ScriptCommand>& commands) {
    if (!options.screenshotPath.empty()) return true;
    for (const ScriptCommand& command : commands)
        if (command.kind == ScriptCommand::Kind::SCREENSHOT) return true;
    return false;
}

// A termination signal ends the run the way a quit does: between frames, with the store closed.
volatile std::sig_atomic_t endSignal = 0;

void noteEndSignal(int signal) {
    // Storing to a sig_atomic_t is about all a signal handler may portably do, so the real
    // shutdown is left to the main loop.
    endSignal = signal;
}

// Where progress is kept: --save, else the host's default file (window only); says so when the
// window host has nowhere to keep it.
void openStore(const HostOptions& options, const HostEnvironment& environment) {
    std::string savePath = options.savePath;
    if (savePath.empty() && !options.headless && environment.defaultSaveFile) {
        savePath = environment.defaultSaveFile();
        if (savePath.empty()) {
            KeyValueStore::shared().openInMemory(
                "neither HOME nor XDG_DATA_HOME is set, so there is no folder to keep progress in");
            return;
        }
    }
    // A copy that finds the store held by another says so on stderr here and on its menu; nothing
    // holds its window back.
    KeyValueStore::shared().open(savePath);
}

}  // namespace

// Installs the handlers for the run and puts the previous ones back when it ends.
class EndSignals {
  public:
    EndSignals() {
        // Clears a signal left from an earlier run in the same process, which would stop this one
        // before its first frame.
        endSignal = 0;
        struct sigaction action = {};
        action.sa_handler = noteEndSignal;
        sigemptyset(&action.sa_mask);
        // The old action is kept at the same index as its signal, which is how the destructor
        // pairs them again.
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
    }
    ~EndSignals() {
        for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
    }
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
    std::array<struct sigaction, 3> previous = {};
};

HostRun::HostRun(const HostEnvironment& hostEnvironment) : environment(hostEnvironment) {}

// Covers a run dropped without finish(). The backend pointer doubles as the mark that there is
// still something to take down.
HostRun::~HostRun() {
    if (backend) finish();
}

bool HostRun::start(const std::vector<std::string>& args) {
    std::string error;
    if (!parseHostOptions(args, languageFromEnvironment(), options, error)) {
        status = fail(2, error + " (zorvant --help lists the options)");
        return false;
    }
    if (options.help) {
        std::fputs(hostUsage(environment.version).c_str(), stdout);
        return false;
    }
    if (options.version) {
        std::printf("zorvant %s\n", environment.version.c_str());
        return false;
    }
    if (!options.scriptPath.empty() && !loadScript(options.scriptPath, commands, error)) {
        status = fail(2, error);
        return false;
    }
    if (!options.startScene.empty() && environment.startScenes) {
        const std::vector<std::string> names = environment.startScenes();
        if (std::find(names.begin(), names.end(), options.startScene) == names.end()) {
            std::string known;
            for (const std::string& name : names) known += " " + name;
            status = fail(2, "unknown scene '" + options.startScene + "' (known:" + known + ")");
            return false;
        }
    }

    ScreenView::shared().setFrameSize(options.windowPixels);
    // before the backend, whose window takes its icon from the assets
    FileLocator::shared().setResourceRoot(environment.resourceRoot);
    backend = environment.createBackend(options, wantsScreenshots(options, commands));
    if (!backend) {
        status = fail(1, options.headless ? "cannot start the headless host" : "cannot open a window");
        return false;
    }
    setPlatform(&backend->getPlatform());
    checkAssetFolder(environment.resourceRoot);
    endSignals = std::make_unique<EndSignals>();
    openStore(options, environment);
    HostHooks::shared().setOptions(options);

    session = std::make_unique<HostSession>(*backend);
    script = std::make_unique<ScriptPlayer>(commands);
    recorder = std::make_unique<InputRecorder>();
    recorder->setHeader(replayHeader(options));
    if (!options.scriptPath.empty()) session->setScript(script.get());
    if (!options.recordPath.empty()) session->setRecorder(recorder.get());

    app = environment.createApplication();
    session->attachApplication(app.get());
    if (!app->onLaunch()) {
        status = fail(1, "the app did not start");
    } else {
        // A fixed seed replaces the launch's time-based one, so runs with it repeat exactly.
        if (options.hasSeed) srand48(static_cast<long>(options.seed));
        if (!options.startScene.empty() && !HostHooks::shared().runStartHandler(options.startScene))
            status = fail(2, "unknown scene '" + options.startScene + "'");
        if (status == 0 && options.autoplay) HostHooks::shared().runAutoplayHandler();
    }
    return true;
}

bool HostRun::isRunning() const {
    if (!session || status != 0 || session->isQuitRequested() || endSignal != 0) return false;
    // getFrame() counts finished frames, so a limit of 3 runs frames 0, 1 and 2, and a limit of 0
    // runs none.
    if (options.frames >= 0 && session->getFrame() >= options.frames) return false;
    // A headless run with a script and no frame limit ends with the script.
    return !(options.headless && options.frames < 0 && !options.scriptPath.empty() &&
             script->isFinished(session->getFrame()));
}

void HostRun::step() {
    session->step();
}

int HostRun::finish() {
    // Makes a second call harmless: the backend is gone by then and only the status is returned.
    if (!backend) return status;
    // Each output is tried even when an earlier one failed; one failure is enough to turn the
    // status into 1. A run ended by a signal still has status 0 and writes them too.
    if (status == 0) {
        if (!options.dumpPath.empty() && !session->writeDump(options.dumpPath)) status = 1;
        if (!options.screenshotPath.empty() && !session->writeScreenshot(options.screenshotPath)) status = 1;
        if (!options.recordPath.empty() && !recorder->save(options.recordPath, session->getFrame()))
            status = 1;
    }
    // The order below matters. Director and app go first, while audio, store and platform are
    // still there for their destructors. The platform pointer is cleared before the backend that
    // owns its target, and the session, which holds a reference to the backend, is destroyed
    // before it.
    KeyValueStore::shared().flush();
    Director::shared().reset();
    app.reset();
    audioPlayer().end();
    KeyValueStore::shared().close();
    HostHooks::shared().reset();
    setPlatform(nullptr);
    session.reset();
    backend.reset();
    // Last, so that a second signal during the writes and cleanup only sets the flag and does not
    // kill the process halfway.
    endSignals.reset();
    return status;
}

int runHost(const std::vector<std::string>& args, const HostEnvironment& environment) {
    HostRun run(environment);
    if (run.start(args))
        while (run.isRunning()) run.step();
    return run.finish();
}

}  // namespace zen
