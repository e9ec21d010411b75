// The director: the running scene, scene changes, the frame step, the view's geometry and the shared
// scheduler, action manager and touch dispatcher.
#pragma once

#include <json/value.h>

#include <functional>

#include "engine/action_manager.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/touch_dispatcher.h"

namespace zen {

class Node;
class Renderer;
class Scene;
class TransitionScene;

/// The view: frame size in pixels, design resolution in points, stretched to fill both directions.
class ScreenView {
  public:
    /// The one view of the program.
    static ScreenView& shared();
    /// Size of the window or screen in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize; }
    /// Sets the design resolution (the whole frame shows it, aspect ratio not kept).
    void setDesignResolution(Size points);
    Size getDesignResolution() const { return designSize; }
    /// Frame pixels per design point, horizontally and vertically.
    float getScaleX() const { return frameSize.width / designSize.width; }
    float getScaleY() const { return frameSize.height / designSize.height; }
    /// Design points (origin bottom-left) to frame pixels (origin top-left), for a rectangle.
    Rect designToPixels(const Rect& designRect) const;
    /// Frame pixels (origin top-left) to design points (origin bottom-left), for a point.
    Vec2 pixelsToDesign(Vec2 pixels) const;
    /// The point-based scissor operation: clips the renderer (if any) to a rectangle in design points.
    void setScissorInPoints(float x, float y, float width, float height);
    /// Ends the clipping set by setScissorInPoints.
    void disableScissor();

  private:
    Size frameSize{960, 640};
    Size designSize{480, 320};
};

/// Runs the game: once per frame the host calls mainLoop(dt) after delivering input.
/// Frame order: actions, timers, pending scene change, drawing, autorelease pool drain.
class Director {
  public:
    /// The one director of the program.
    static Director& shared();

    /// Size of the visible design space in points (the design resolution).
    Size getWinSize() const;
    /// The view's frame size in pixels.
    Size getFrameSize() const;
    /// Pixels per design point of the art in use (2 for the HD set); 1 by default.
    void setContentScaleFactor(float scale) { contentScale = scale; }
    float getContentScaleFactor() const { return contentScale; }
    /// Seconds per frame the host paces at (0.02 by default).
    void setAnimationInterval(float seconds) { animationInterval = seconds; }
    float getAnimationInterval() const { return animationInterval; }
    /// While stopped, the host runs no frames (input and OS events still arrive).
    void stopAnimation() { animating = false; }
    void startAnimation() { animating = true; }
    bool isAnimating() const { return animating; }
    /// Asks the host to end the app after this frame.
    void end() { endRequested = true; }
    bool isEndRequested() const { return endRequested; }

    /// Makes `scene` the first running scene at once.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the end of the current frame (a TransitionScene animates it).
    void replaceScene(Scene* scene);
    /// The running scene (a transition while one runs).
    Scene* getRunningScene() const { return runningScene; }
    /// True while a transition scene runs; touches and the back key are not delivered then.
    bool isInTransition() const;

    /// The shared timers, actions and touch dispatcher, owned by the director.
    Scheduler& getScheduler() { return scheduler; }
    ActionManager& getActionManager() { return actionManager; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher; }

    /// Delivers the back key to the running layers that enabled it (not during transitions).
    void dispatchBackKey();
    /// Layers call these from onEnter/onExit when their back key is enabled.
    void addBackKeyHandler(class Layer* layer);
    void removeBackKeyHandler(class Layer* layer);

    /// One frame: dt seconds of game time.
    void mainLoop(float dt);
    /// Draws the running scene with the renderer (used by mainLoop and by screenshots).
    void drawScene(Renderer& renderer);
    /// Frames run since start or the last reset.
    unsigned long long getFrameCount() const { return frameCount; }
    /// Game time run so far, in seconds.
    double getTotalTime() const { return totalTime; }

    /// Extra members the app adds to every dump (e.g. "host"); called with the dump object.
    void setDumpDecorator(std::function<void(Json::Value&)> decorator) {
        dumpDecorator = std::move(decorator);
    }
    /// {"frame": N, "time": SECONDS, "scene": NODE, ...decorations}.
    Json::Value dump() const;

    /// Ends the current scene and resets every engine singleton's state (for tests and restarts).
    void reset();

  private:
    void switchToNextScene();
    /// Ends the running transition: the outgoing scene exits, the incoming one becomes the running scene.
    void finishTransition();

    Scene* runningScene = nullptr;  // retained
    Scene* nextScene = nullptr;     // retained
    Scheduler scheduler;
    ActionManager actionManager;
    TouchDispatcher touchDispatcher;
    std::vector<class Layer*> backKeyHandlers;
    std::function<void(Json::Value&)> dumpDecorator;
    float contentScale = 1;
    float animationInterval = 0.02f;
    bool animating = true;
    bool endRequested = false;
    unsigned long long frameCount = 0;
    double totalTime = 0;
    friend class TransitionScene;
};

}  // namespace zen
