// Actions spread over time: moves, scales, rotation, fades, blink, delay, cubic Bezier.
#pragma once

#include "engine/action.h"
#include "engine/geometry.h"

namespace zen {

/// Moves the node's position to an absolute point.
class MoveTo : public IntervalAction {
  public:
    /// An autoreleased move to `position` (parent space, design points) over `seconds`.
    static MoveTo* create(float seconds, Vec2 position);
    /// Sets the duration and the end point.
    bool init(float seconds, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    Vec2 endPosition, startPosition, delta;
};

/// Moves the node's position by an offset.
class MoveBy : public IntervalAction {
  public:
    /// An autoreleased move by `offset` (design points) over `seconds`.
    static MoveBy* create(float seconds, Vec2 offset);
    /// Sets the duration and the offset.
    bool init(float seconds, Vec2 offset);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    Vec2 delta, startPosition;
};

/// Scales to an absolute factor, uniformly or per axis.
class ScaleTo : public IntervalAction {
  public:
    /// An autoreleased uniform scale to `scale` over `seconds`.
    static ScaleTo* create(float seconds, float scale);
    /// An autoreleased scale to separate x and y factors over `seconds`.
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    /// Sets the duration and the end factors.
    bool init(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    float endX = 1, endY = 1, startX = 1, startY = 1;
};

/// Rotates by a number of degrees (clockwise positive).
class RotateBy : public IntervalAction {
  public:
    /// An autoreleased rotation by `degrees` over `seconds`.
    static RotateBy* create(float seconds, float degrees);
    /// Sets the duration and the angle.
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    float angle = 0, startAngle = 0;
};

/// Fades the opacity (0..255) to a value.
class FadeTo : public IntervalAction {
  public:
    /// An autoreleased fade to `opacity` (0..255) over `seconds`.
    static FadeTo* create(float seconds, uint8_t opacity);
    /// Sets the duration and the end opacity.
    bool init(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    uint8_t endOpacity = 255, startOpacity = 255;
};

/// Fades from the current opacity to 255.
class FadeIn : public FadeTo {
  public:
    /// An autoreleased fade to opaque over `seconds`.
    static FadeIn* create(float seconds);
    /// Fades to 255.
    bool init(float seconds) { return FadeTo::init(seconds, 255); }
    Action* copy() const override;
};

/// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
  public:
    /// An autoreleased fade to transparent over `seconds`.
    static FadeOut* create(float seconds);
    /// Fades to 0.
    bool init(float seconds) { return FadeTo::init(seconds, 0); }
    Action* copy() const override;
};

/// Toggles visibility `times` times in `seconds`; restores the visibility it started with when done.
class Blink : public IntervalAction {
  public:
    /// An autoreleased blink: `times` on-off cycles over `seconds`.
    static Blink* create(float seconds, unsigned times);
    /// Sets the duration and the number of blinks.
    bool init(float seconds, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* copy() const override;

  protected:
    unsigned times = 1;
    bool originalVisible = true;
};

/// Does nothing for a while (inside sequences).
class Delay : public IntervalAction {
  public:
    /// An autoreleased wait of `seconds`.
    static Delay* create(float seconds);
    /// Sets the duration.
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float) override {}
    Action* copy() const override;
};

/// A cubic Bezier from where the node is, through two control points, to the end point (all absolute).
class CubicBezierTo : public IntervalAction {
  public:
    /// An autoreleased curve to `end` over `seconds`; points in parent space, design points.
    static CubicBezierTo* create(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
    /// Sets the duration and the three points.
    bool init(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    Vec2 control1, control2, endPosition, startPosition;
};

}  // namespace zen
