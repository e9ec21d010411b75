// The application interface the engine notifies at launch and when the app goes away and comes back.
#pragma once

namespace zen {

/// The game's application class derives from this; the host creates it once.
class Application {
  public:
    virtual ~Application() = default;
    /// Called once when the view exists; returns false when the app cannot start.
    virtual bool onLaunch() = 0;
    /// The app left the screen: pause music and the game.
    virtual void onEnterBackground() = 0;
    /// The app is on screen again.
    virtual void onEnterForeground() = 0;
};

}  // namespace zen
