// Everything a host backend (SDL window, headless virtual clock) provides to the frame loop: its
// platform services, its input, its pacing and its screenshots. A new port implements HostBackend.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/touch_dispatcher.h"

namespace zen {

class Platform;

/// Where a backend delivers input. Touch locations are design points (origin bottom-left): a window
/// backend converts its pixels with ScreenView::pixelsToDesign before calling touch().
class InputSink {
  public:
    virtual ~InputSink() = default;
    /// One finger event (the mouse is id 0).
    virtual void touch(TouchPhase phase, int id, Vec2 designPoint) = 0;
    /// The device back key (Escape, Backspace, the Android back button).
    virtual void backKey() = 0;
    /// The app goes to the background (window minimised or unfocused) ...
    virtual void enterBackground() = 0;
    /// ... and comes back.
    virtual void enterForeground() = 0;
    /// The user closed the window: the run ends without stepping this frame.
    virtual void quit() = 0;
};

/// A host backend. The frame loop calls, once per frame: waitNextFrame, pollEvents, then (when the
/// director animates) Director::mainLoop, then frameDone. The window backend lives in engine/sdl/ and
/// is made by `std::unique_ptr<zen::HostBackend> zen::sdl::createWindowBackend(const zen::HostOptions&)`
/// declared in "engine/sdl/window_backend.h" (null when no window can be opened).
class HostBackend {
  public:
    virtual ~HostBackend() = default;
    /// The platform services of this host; the loop installs them with setPlatform() before launch.
    virtual Platform& getPlatform() = 0;
    /// Blocks until the next frame is due, `interval` seconds after the previous one; headless returns
    /// at once.
    virtual void waitNextFrame(float interval) = 0;
    /// Moves pending OS events into the sink.
    virtual void pollEvents(InputSink& sink) = 0;
    /// After a frame (drawn or not, `interval` seconds of game time): shows what was drawn; the
    /// headless backend advances its virtual clock.
    virtual void frameDone(float interval) = 0;
    /// Writes a PNG of the running scene as it looks now; false (after saying why on stderr) when
    /// this backend cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace zen
