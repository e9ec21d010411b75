// Progress timers of the bar type: a sprite shown in part, growing from a midpoint along a rate.
#pragma once

#include "engine/actions_interval.h"
#include "engine/node.h"

namespace zen {

class Sprite;

/// Shows `percentage` (0..100) of its sprite. The bar grows from `midpoint` (fractions of the size)
/// along the axes whose `changeRate` component is 1; an axis with rate 0 stays full.
class ProgressTimer : public Node {
  public:
    /// An autoreleased timer that shows part of the sprite (retained); null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    /// The plain init() stays callable beside the overloads below.
    using Node::init;
    /// Retains the sprite and takes its content size.
    bool init(Sprite* sprite);
    ~ProgressTimer() override;

    /// Shown part, 0..100 (clamped).
    void setPercentage(float percent);
    float getPercentage() const { return percentage; }
    /// Where the bar grows from, in fractions of the size.
    void setMidpoint(Vec2 point) { midpoint = point; }
    Vec2 getMidpoint() const { return midpoint; }
    /// Which axes the bar grows along: 1 grows, 0 stays full.
    void setChangeRate(Vec2 rate) { changeRate = rate; }
    Vec2 getChangeRate() const { return changeRate; }
    /// The sprite shown (owned by the timer).
    Sprite* getSprite() const { return sprite; }
    /// The visible part of the sprite, in the timer's node space (points).
    Rect visibleRect() const;

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    void describe(Json::Value& out) const override;

  private:
    Sprite* sprite = nullptr;  // retained, not a child
    float percentage = 0;
    Vec2 midpoint{0.5f, 0.5f};
    Vec2 changeRate{1, 1};
};

/// Runs a progress timer's percentage from where it is to a value.
class ProgressTo : public IntervalAction {
  public:
    /// An autoreleased action moving the percentage to `percent` (0..100) over `seconds`.
    static ProgressTo* create(float seconds, float percent);
    /// Sets the duration and the end percentage.
    bool init(float seconds, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  private:
    float from = 0, to = 100;
};

}  // namespace zen
