// Scene transitions: cross-fade, fade through a colour, and tile fade (bottom-left to top-right).
#pragma once

#include "engine/geometry.h"
#include "engine/scene.h"

namespace zen {

/// A scene that shows the outgoing and incoming scenes for `duration` seconds. The incoming scene enters
/// when the transition starts; the outgoing one exits (with clean-up) when it ends, and then the incoming
/// one gets onEntryTransitionFinished and becomes the running scene.
class TransitionScene : public Scene {
  public:
    /// The plain init() stays callable beside the overloads below.
    using Scene::init;
    /// Retains the incoming scene; fails for a null one.
    bool init(float seconds, Scene* incoming);
    ~TransitionScene() override;
    /// The scene being brought in (owned by the transition).
    Scene* getIncoming() const { return incoming; }
    /// The scene being taken away, or null (owned by the transition).
    Scene* getOutgoing() const { return outgoing; }
    /// Length of the transition in seconds.
    float getDuration() const { return duration; }
    /// Progress 0..1.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;
    void describe(Json::Value& out) const override;
    /// Advanced by the director every frame.
    void advance(float dt);
    /// True once the whole duration has run.
    bool isFinished() const { return elapsed >= duration; }

  protected:
    /// Draws both scenes for progress t.
    virtual void drawTransition(Renderer& renderer, float t) = 0;

    Scene* incoming = nullptr;  // retained
    Scene* outgoing = nullptr;  // retained
    float duration = 0, elapsed = 0;
};

/// The outgoing scene fades out over the incoming one.
class CrossFadeTransition : public TransitionScene {
  public:
    /// An autoreleased cross-fade of `seconds` to the incoming scene.
    static CrossFadeTransition* create(float seconds, Scene* incoming);

  protected:
    void drawTransition(Renderer& renderer, float t) override;
};

/// Fades to a colour in the first half and from it in the second half.
class FadeColorTransition : public TransitionScene {
  public:
    /// An autoreleased fade through `color` to the incoming scene, `seconds` in all.
    static FadeColorTransition* create(float seconds, Scene* incoming, Color3 color);
    /// Sets the duration, incoming scene and colour faded through.
    bool init(float seconds, Scene* incoming, Color3 color);

  protected:
    void drawTransition(Renderer& renderer, float t) override;
    Color3 color;
};

/// The outgoing scene disappears tile by tile, from the bottom-left to the top-right corner.
class TileFadeTransition : public TransitionScene {
  public:
    /// An autoreleased fade of the outgoing scene in tiles over `seconds`.
    static TileFadeTransition* create(float seconds, Scene* incoming);

  protected:
    void drawTransition(Renderer& renderer, float t) override;
};

}  // namespace zen
