// Actions spread over time: moves, scales, rotation, fades, blink, delay, cubic Bezier.
#pragma once

#include "engine/action.h"
#include "engine/geometry.h"

namespace zen {

/// Moves the node's position to an absolute point.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float seconds, Vec2 position);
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
    static MoveBy* create(float seconds, Vec2 offset);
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
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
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
    static RotateBy* create(float seconds, float degrees);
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
    static FadeTo* create(float seconds, uint8_t opacity);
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
    static FadeIn* create(float seconds);
    bool init(float seconds) { return FadeTo::init(seconds, 255); }
    Action* copy() const override;
};

/// Fades from the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    bool init(float seconds) { return FadeTo::init(seconds, 0); }
    Action* copy() const override;
};

/// Toggles visibility `times` times in `seconds`; restores the visibility it started with when done.
class Blink : public IntervalAction {
public:
    static Blink* create(float seconds, unsigned times);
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
    static Delay* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float) override {}
    Action* copy() const override;
};

/// A cubic Bezier from where the node is, through two control points, to the end point (all absolute).
class CubicBezierTo : public IntervalAction {
public:
    static CubicBezierTo* create(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
    bool init(float seconds, Vec2 control1, Vec2 control2, Vec2 end);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* copy() const override;

protected:
    Vec2 control1, control2, endPosition, startPosition;
};

}  // namespace zen
