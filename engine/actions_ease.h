// Easing wrappers: they reshape the progress of an inner interval action.
#pragma once

#include "engine/action.h"

namespace zen {

/// Base of the eases: runs the inner action with t mapped through ease(t).
class EaseAction : public IntervalAction {
public:
    ~EaseAction() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(IntervalAction* action);
    IntervalAction* inner = nullptr;  // retained
};

/// t^rate.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(IntervalAction* action, float rate);
    bool init(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* copy() const override;

protected:
    float rate = 2;
};

/// t^(1/rate).
class EaseOut : public EaseAction {
public:
    static EaseOut* create(IntervalAction* action, float rate);
    bool init(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* copy() const override;

protected:
    float rate = 2;
};

/// Overshoots the end a little, then settles (back-out, overshoot 1.70158).
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(IntervalAction* action);
    bool init(IntervalAction* action) { return initWithAction(action); }
    float ease(float t) const override;
    Action* copy() const override;
};

/// sin(t * pi / 2).
class EaseSineOut : public EaseAction {
public:
    static EaseSineOut* create(IntervalAction* action);
    bool init(IntervalAction* action) { return initWithAction(action); }
    float ease(float t) const override;
    Action* copy() const override;
};

}  // namespace zen
