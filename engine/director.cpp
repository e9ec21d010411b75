// The director's frame step, scene changes and dump, and the screen view's design-to-pixel mapping.
#include "engine/director.h"

#include <algorithm>

#include "engine/animation.h"
#include "engine/file_locator.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/transition.h"

namespace zen {

// The object is built on first use and never destroyed, so the reference stays valid even while
// other static objects are torn down at exit.
ScreenView& ScreenView::shared() {
    static ScreenView* const view = new ScreenView();
    return *view;
}

// A size with a zero or negative side is ignored and the previous one stays, which keeps the scale
// factors positive; pixelsToDesign divides by them.
void ScreenView::setFrameSize(Size pixels) {
    if (pixels.width > 0 && pixels.height > 0) frameSize = pixels;
}

void ScreenView::setDesignResolution(Size points) {
    if (points.width > 0 && points.height > 0) designSize = points;
}

// The y axis flips, so the rectangle's top edge (maxY) becomes the pixel y. With a 960x640 frame
// and a 480x320 design both scales are 2: origin (10, 20) with size 100x50 gives x 20, y 640 - 70
// * 2 = 500, size 200x100.
Rect ScreenView::designToPixels(const Rect& designRect) const {
    const float sx = getScaleX(), sy = getScaleY();
    return Rect(designRect.minX() * sx, frameSize.height - designRect.maxY() * sy, designRect.size.width * sx,
                designRect.size.height * sy);
}

// Inverse of the mapping above for one point: at scale 2, pixel (20, 500) gives (10, (640 - 500) /
// 2) = (10, 70).
Vec2 ScreenView::pixelsToDesign(Vec2 pixels) const {
    return Vec2(pixels.x / getScaleX(), (frameSize.height - pixels.y) / getScaleY());
}

// The rectangle is handed on in points, unscaled; without a platform or renderer the call does
// nothing.
void ScreenView::setScissorInPoints(float x, float y, float width, float height) {
    if (Renderer* renderer = platform() ? platform()->renderer() : nullptr)
        renderer->setScissor(Rect(x, y, width, height));
}

void ScreenView::disableScissor() {
    if (Renderer* renderer = platform() ? platform()->renderer() : nullptr) renderer->clearScissor();
}

Director& Director::shared() {
    static Director* const director = new Director();
    return *director;
}

Size Director::getWinSize() const {
    return ScreenView::shared().getDesignResolution();
}

Size Director::getFrameSize() const {
    return ScreenView::shared().getFrameSize();
}

// Switches immediately instead of waiting for mainLoop, but through nextScene, so ownership moves
// as it does for replaceScene.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    assignRetained(nextScene, scene);
    switchToNextScene();
}

// Only records the request: a second call before the switch replaces the first, and null leaves a
// pending scene in place.
void Director::replaceScene(Scene* scene) {
    if (scene) assignRetained(nextScene, scene);
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(runningScene) != nullptr;
}

// Layers are held as plain pointers without a retain, so each must be removed before it is freed.
// Adding one twice has no effect.
void Director::addBackKeyHandler(Layer* layer) {
    if (layer && std::find(backKeyHandlers.begin(), backKeyHandlers.end(), layer) == backKeyHandlers.end())
        backKeyHandlers.push_back(layer);
}

void Director::removeBackKeyHandler(Layer* layer) {
    backKeyHandlers.erase(std::remove(backKeyHandlers.begin(), backKeyHandlers.end(), layer),
                          backKeyHandlers.end());
}

void Director::dispatchBackKey() {
    if (isInTransition()) return;
    // A handler may remove (and free) other layers: only those still registered are called, and those
    // registered during the dispatch wait for the next key.
    const std::vector<Layer*> handlers = backKeyHandlers;
    for (Layer* layer : handlers)
        if (std::find(backKeyHandlers.begin(), backKeyHandlers.end(), layer) != backKeyHandlers.end())
            layer->onBackKey();
}

void Director::finishTransition() {
    auto* transition = dynamic_cast<TransitionScene*>(runningScene);
    if (!transition) return;
    Scene* incoming = transition->getIncoming();
    Scene* outgoing = transition->getOutgoing();
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    // The director needs its own reference, because releasing the transition below may drop the
    // one that kept the incoming scene alive.
    incoming->retain();
    runningScene = incoming;
    incoming->onEntryTransitionFinished();
    // The incoming scene is the running one now, so the transition's own exit leaves it alone.
    transition->onExit();
    transition->cleanup();
    // Gives up the reference that runningScene held until it was pointed at the incoming scene.
    transition->release();
    touchDispatcher.setDispatchEnabled(true);
}

// Moves the reference held by nextScene into runningScene without another retain. Callers make
// sure nextScene is not null.
void Director::switchToNextScene() {
    Scene* next = nextScene;
    // Cleared before any scene callback runs, so a replaceScene call made from one stays pending
    // for a later switch.
    nextScene = nullptr;
    if (next == runningScene) {
        // runningScene already holds its own reference to this scene, so only the pending one is
        // dropped.
        next->release();
        return;
    }
    // A scene change during a transition first completes it, so every scene gets its full lifecycle.
    if (isInTransition()) finishTransition();
    // Read only now, since finishTransition changes runningScene to the incoming scene.
    Scene* old = runningScene;
    if (auto* transition = dynamic_cast<TransitionScene*>(next)) {
        touchDispatcher.cancelAll();
        touchDispatcher.setDispatchEnabled(false);
        // The transition takes the running scene as its outgoing one when it enters.
        transition->onEnter();
        runningScene = next;
    } else {
        if (old) {
            old->onExitTransitionStarted();
            old->onExit();
            old->cleanup();
        }
        // Set before onEnter, so code run there already sees the new scene as the running one.
        runningScene = next;
        next->onEnter();
        next->onEntryTransitionFinished();
    }
    // After a switch to a transition the old scene has not exited yet; finishTransition does that
    // at the end.
    if (old) old->release();
}

void Director::mainLoop(float dt) {
    actionManager.update(dt);
    scheduler.update(dt);
    if (auto* transition = dynamic_cast<TransitionScene*>(runningScene)) {
        transition->advance(dt);
        if (transition->isFinished()) finishTransition();
    }
    // Runs after actions and timers, so a scene they request is entered and drawn in this same
    // frame.
    if (nextScene) switchToNextScene();
    if (Renderer* renderer = platform() ? platform()->renderer() : nullptr) drawScene(*renderer);
    // Autoreleased objects stay usable through the switch and the drawing and lose their pool
    // reference only here.
    AutoreleasePool::shared().drain();
    ++frameCount;
    totalTime += dt;
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame(Color4(0, 0, 0, 255));
    if (runningScene) runningScene->visit(renderer, Affine::identity());
    renderer.endFrame();
}

Json::Value Director::dump() const {
    Json::Value out(Json::objectValue);
    out["frame"] = Json::UInt64(frameCount);
    out["time"] = totalTime;
    Json::Value scene(Json::nullValue);
    if (runningScene) runningScene->describe(scene);
    out["scene"] = scene;
    // Runs last, so the decorator sees the finished members and can add to or overwrite them.
    if (dumpDecorator) dumpDecorator(out);
    return out;
}

void Director::reset() {
    // Live touches are cancelled while their handlers still exist.
    touchDispatcher.cancelAll();
    // A pending scene was never entered, so it is released without exit calls.
    if (nextScene) releaseAndClear(nextScene);
    if (Scene* old = runningScene) {
        // Cleared first, so callbacks during the exit find no running scene.
        runningScene = nullptr;
        old->onExitTransitionStarted();
        old->onExit();
        old->cleanup();
        old->release();
    }
    touchDispatcher.removeAllHandlers();
    touchDispatcher.setDispatchEnabled(true);
    backKeyHandlers.clear();
    actionManager.removeAllActions();
    scheduler.unscheduleAll();
    AutoreleasePool::shared().drain();
    // Animations retain their frames, so they go before the frame cache.
    AnimationCache::shared().removeAll();
    FrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    AutoreleasePool::shared().drain();
    clearReportedMissingAssets();
    FileLocator::shared().setSearchDirectory("");
    // Only the design resolution returns to its default; the frame size keeps the value the host
    // set.
    ScreenView::shared().setDesignResolution(Size(480, 320));
    dumpDecorator = nullptr;
    contentScale = 1;
    animationInterval = 0.02f;
    animating = true;
    endRequested = false;
    frameCount = 0;
    totalTime = 0;
}

}  // namespace zen
