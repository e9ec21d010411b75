// The frame step shared by the command-line runner and the test harness.
#include "engine/host/host_session.h"

#include <json/writer.h>

#include <cstdio>

#include "engine/application.h"
#include "engine/audio_player.h"
#include "engine/director.h"
#include "engine/host/host_hooks.h"
#include "engine/host/input_recorder.h"
#include "engine/host/script_player.h"
#include "engine/output_file.h"

namespace zen {

// Drives one frame at a time and passes input on to the game. The backend and the script player
// both get the session itself, so their input can take the same methods, which note an event in
// the recorder, if there is one, before delivering it. The frame counter links the two: it stamps
// events and rises only when a frame completes.
HostSession::HostSession(HostBackend& hostBackend) : backend(hostBackend) {}

HostSession::~HostSession() = default;

void HostSession::step() {
    Director& director = Director::shared();
    // Read once, so pacing, game, audio and backend all advance by the same time even if the game
    // changes the interval during the frame.
    const float interval = director.getAnimationInterval();
    backend.waitNextFrame(interval);
    backend.pollEvents(*this);
    if (script) script->update(*this);
    // Quitting ends the run before the frame, so a record's "@N quit" replays exactly N frames.
    if (quitRequested) return;
    HostHooks::shared().runFrameHandlers();
    if (director.isAnimating()) director.mainLoop(interval);
    audioPlayer().advance(interval);
    backend.frameDone(interval);
    ++frame;
}

// A director end is not looked at inside step(); the caller sees it here after the frame.
bool HostSession::isQuitRequested() const {
    return quitRequested || Director::shared().isEndRequested();
}

void HostSession::touch(TouchPhase phase, int id, Vec2 designPoint) {
    // After 3 finished frames the stamp is 3, the number of the frame that will first see the
    // touch.
    if (recorder) recorder->touch(frame, phase, id, designPoint);
    Director::shared().getTouchDispatcher().dispatch(phase, {{id, designPoint}});
}

void HostSession::backKey() {
    if (recorder) recorder->simple(frame, ScriptCommand::Kind::BACK);
    Director::shared().dispatchBackKey();
}

void HostSession::enterBackground() {
    if (recorder) recorder->simple(frame, ScriptCommand::Kind::BACKGROUND);
    // Repeated notices are recorded but reach the app once; enterForeground() mirrors this.
    if (inBackground) return;
    inBackground = true;
    // Fingers on the screen are lost when the app leaves it.
    Director::shared().getTouchDispatcher().cancelAll();
    if (app) app->onEnterBackground();
}

void HostSession::enterForeground() {
    if (recorder) recorder->simple(frame, ScriptCommand::Kind::FOREGROUND);
    if (!inBackground) return;
    inBackground = false;
    if (app) app->onEnterForeground();
}

void HostSession::systemTime(long long minutes) {
    if (recorder) recorder->systemTime(frame, minutes);
    // The hook takes its arguments as text, hence the conversion.
    HostHooks::shared().runCommand("systime", {std::to_string(minutes)});
}

bool HostSession::writeDump(const std::string& path) const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    std::string why;
    if (writeOutputFile(path, Json::writeString(builder, Director::shared().dump()) + "\n", why)) return true;
    std::fprintf(stderr, "cannot write dump %s: %s\n", path.c_str(), why.c_str());
    return false;
}

bool HostSession::writeScreenshot(const std::string& path) {
    return backend.saveScreenshot(path);
}

}  // namespace zen
