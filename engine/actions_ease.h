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
    /// Maps progress t in [0, 1] to the inner action's progress.
    virtual float ease(float t) const = 0;

  protected:
    bool initWithAction(IntervalAction* action);
    IntervalAction* inner = nullptr;  // retained
};

/// t^rate.
class EaseIn : public EaseAction {
  public:
    /// An autoreleased ease that retains the inner action; rate 2 is quadratic.
    static EaseIn* create(IntervalAction* action, float rate);
    /// Retains the inner action and takes its duration.
    bool init(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* copy() const override;

  protected:
    float rate = 2;
};

/// t^(1/rate).
class EaseOut : public EaseAction {
  public:
    /// An autoreleased ease that retains the inner action; rate 2 is a square root.
    static EaseOut* create(IntervalAction* action, float rate);
    /// Retains the inner action and takes its duration.
    bool init(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* copy() const override;

  protected:
    float rate = 2;
};

/// Overshoots the end a little, then settles (back-out, overshoot 1.70158).
class EaseBackOut : public EaseAction {
  public:
    /// An autoreleased ease that retains the inner action.
    static EaseBackOut* create(IntervalAction* action);
    /// Retains the inner action and takes its duration.
    bool init(IntervalAction* action) { return initWithAction(action); }
    float ease(float t) const override;
    Action* copy() const override;
};

/// sin(t * pi / 2).
class EaseSineOut : public EaseAction {
  public:
    /// An autoreleased ease that retains the inner action.
    static EaseSineOut* create(IntervalAction* action);
    /// Retains the inner action and takes its duration.
    bool init(IntervalAction* action) { return initWithAction(action); }
    float ease(float t) const override;
    Action* copy() const override;
};

}  // namespace zen
