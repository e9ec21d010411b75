// Actions made of actions: sequence, parallel (spawn), repeat n times, repeat forever.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action.h"

namespace zen {

/// Runs actions one after the other. Instant actions inside run exactly once, also when one frame
/// steps over several of them.
class Sequence : public IntervalAction {
  public:
    /// An autoreleased sequence that retains the actions.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// Retains the actions; the duration is the sum of theirs.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    std::vector<FiniteTimeAction*> actions;  // retained
    size_t current = 0;
    bool currentStarted = false;
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public IntervalAction {
  public:
    /// An autoreleased spawn that retains the actions.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// Retains the actions; the duration is the longest of theirs.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* copy() const override;

  protected:
    std::vector<FiniteTimeAction*> actions;  // retained
    std::vector<bool> finished;
};

/// Runs an action a number of times.
class Repeat : public IntervalAction {
  public:
    /// An autoreleased repeat that retains the action; lasts `times` times its duration.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    /// Retains the action; fails for null.
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    Action* copy() const override;

  protected:
    FiniteTimeAction* inner = nullptr;  // retained
    unsigned times = 1, total = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public Action {
  public:
    /// An autoreleased endless repeat that retains the action.
    static RepeatForever* create(IntervalAction* action);
    /// Retains the action; fails for null.
    bool init(IntervalAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    Action* copy() const override;

  protected:
    IntervalAction* inner = nullptr;  // retained
};

}  // namespace zen
