// The `zorvant` run: parse, set up the engine on the backend, launch the app, loop, and clean up.
#include "engine/host/host_runner.h"

#include <algorithm>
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

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "zorvant: %s\n", message.c_str());
    return status;
}

std::string replayHeader(const HostOptions& options) {
    std::string header = "zorvant input record; replay with --script FILE";
    if (options.hasSeed) header += " --seed " + std::to_string(options.seed);
    header += options.chinese ? " --lang zh" : " --lang en";
    if (!options.startScene.empty()) header += " --start " + options.startScene;
    if (options.autoplay) header += " --autoplay";
    if (options.campaign) header += " --campaign";
    return header;
}

bool wantsScreenshots(const HostOptions& options, const std::vector<ScriptCommand>& commands) {
    if (!options.screenshotPath.empty()) return true;
    for (const ScriptCommand& command : commands)
        if (command.kind == ScriptCommand::Kind::SCREENSHOT) return true;
    return false;
}

}  // namespace

int runHost(const std::vector<std::string>& args, const HostEnvironment& environment) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(args, languageFromEnvironment(), options, error))
        return fail(2, error + " (zorvant --help lists the options)");
    if (options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    std::vector<ScriptCommand> commands;
    if (!options.scriptPath.empty() && !loadScript(options.scriptPath, commands, error))
        return fail(2, error);
    if (!options.startScene.empty() && environment.startScenes) {
        const std::vector<std::string> names = environment.startScenes();
        if (std::find(names.begin(), names.end(), options.startScene) == names.end()) {
            std::string known;
            for (const std::string& name : names) known += " " + name;
            return fail(2, "unknown scene '" + options.startScene + "' (known:" + known + ")");
        }
    }

    ScreenView::shared().setFrameSize(options.windowPixels);
    std::unique_ptr<HostBackend> backend =
        environment.createBackend(options, wantsScreenshots(options, commands));
    if (!backend)
        return fail(1, options.headless ? "cannot start the headless host" : "cannot open a window");
    setPlatform(&backend->getPlatform());
    FileLocator::shared().setResourceRoot(environment.resourceRoot);
    std::string savePath = options.savePath;
    if (savePath.empty() && !options.headless && environment.defaultSaveFile)
        savePath = environment.defaultSaveFile();
    KeyValueStore::shared().open(savePath);
    HostHooks::shared().setOptions(options);

    HostSession session(*backend);
    ScriptPlayer script(commands);
    InputRecorder recorder;
    recorder.setHeader(replayHeader(options));
    if (!options.scriptPath.empty()) session.setScript(&script);
    if (!options.recordPath.empty()) session.setRecorder(&recorder);

    std::unique_ptr<Application> app = environment.createApplication();
    session.attachApplication(app.get());
    int status = 0;
    if (!app->onLaunch()) {
        status = fail(1, "the app did not start");
    } else {
        // A fixed seed replaces the launch's time-based one, so runs with it repeat exactly.
        if (options.hasSeed) srand48(static_cast<long>(options.seed));
        if (!options.startScene.empty() && !HostHooks::shared().runStartHandler(options.startScene))
            status = fail(2, "unknown scene '" + options.startScene + "'");
        if (status == 0 && options.autoplay) HostHooks::shared().runAutoplayHandler();
    }
    while (status == 0 && !session.isQuitRequested()) {
        if (options.frames >= 0 && session.getFrame() >= options.frames) break;
        // A headless run with a script and no frame limit ends with the script.
        if (options.headless && options.frames < 0 && !options.scriptPath.empty() &&
            script.isFinished(session.getFrame()))
            break;
        session.step();
    }
    if (status == 0) {
        if (!options.dumpPath.empty() && !session.writeDump(options.dumpPath)) status = 1;
        if (!options.screenshotPath.empty() && !session.writeScreenshot(options.screenshotPath)) status = 1;
        if (!options.recordPath.empty() && !recorder.save(options.recordPath, session.getFrame())) status = 1;
    }
    KeyValueStore::shared().flush();
    Director::shared().reset();
    app.reset();
    audioPlayer().end();
    KeyValueStore::shared().close();
    HostHooks::shared().reset();
    setPlatform(nullptr);
    backend.reset();
    return status;
}

}  // namespace zen
