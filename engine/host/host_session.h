// One run of the engine on a host backend: the frame step and the input that reaches the game.
#pragma once

#include <string>

#include "engine/host/host_backend.h"

namespace zen {

class Application;
class InputRecorder;
class ScriptPlayer;

/// Owns nothing: the backend, the application, the script and the recorder belong to the caller.
/// Frame order: backend pacing, backend input, due script commands, the game's frame handlers,
/// Director::mainLoop (only while the director animates), audio clock, backend frame end.
class HostSession : public InputSink {
  public:
    explicit HostSession(HostBackend& backend);
    ~HostSession() override;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    /// The app whose background and foreground hooks run (null for none).
    void attachApplication(Application* application) { app = application; }
    Application* getApplication() const { return app; }
    void setScript(ScriptPlayer* player) { script = player; }
    /// Every input event from now on is also written to the recorder.
    void setRecorder(InputRecorder* value) { recorder = value; }
    HostBackend& getBackend() { return backend; }

    /// Runs one frame.
    void step();
    /// Frames run so far by this session (counted while the director is stopped too).
    long long getFrame() const { return frame; }
    /// True once the window was closed, a script said quit, or the game ended the director.
    bool isQuitRequested() const;
    bool isInBackground() const { return inBackground; }

    // Input, delivered to the game at once (call before the frame that should see it).
    void touch(TouchPhase phase, int id, Vec2 designPoint) override;
    void backKey() override;
    void enterBackground() override;
    void enterForeground() override;
    void quit() override { quitRequested = true; }
    /// The clock the game's host part reports, in minutes since 1970 (script `systime N`).
    void systemTime(long long minutes);
    /// Writes Director::dump() as JSON; false (said on stderr) when the file cannot be written.
    bool writeDump(const std::string& path) const;
    bool writeScreenshot(const std::string& path);

  private:
    HostBackend& backend;
    Application* app = nullptr;
    ScriptPlayer* script = nullptr;
    InputRecorder* recorder = nullptr;
    long long frame = 0;
    bool quitRequested = false;
    bool inBackground = false;
};

}  // namespace zen
