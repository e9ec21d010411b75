// Pausable delayed tasks on the director's global scheduler and action manager.
#include "common/Task.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"

Task* Task::create(zen::Node* node, float delay, zen::FiniteTimeAction* action) {
    return zen::createAutoreleased<Task>(node, delay, action);
}

bool Task::init(zen::Node* target, float seconds, zen::FiniteTimeAction* call) {
    if (!target || !call) return false;
    zen::assignRetained(node, target);
    zen::assignRetained(action, call);
    delay = seconds;
    finished = false;
    return true;
}

// The scheduler retains a registered task, so a task is only freed once it has no timer left.
Task::~Task() {
    zen::releaseAndClear(node);
    zen::releaseAndClear(action);
}

void Task::start() {
    zen::Director::shared().getScheduler().schedule(this, ZEN_TIMER(Task::doFire), delay, 0, 0, false);
}

void Task::pause() {
    zen::Director::shared().getScheduler().pauseTarget(this);
}

void Task::resume() {
    zen::Director::shared().getScheduler().resumeTarget(this);
}

void Task::cancel() {
    zen::Director& director = zen::Director::shared();
    if (finished)
        director.getActionManager().removeAction(action);
    else
        director.getScheduler().unscheduleAllForTarget(this);
    finished = true;
}

void Task::doFire(float) {
    zen::Director::shared().getScheduler().unschedule(this, ZEN_TIMER(Task::doFire));
    // As an action of the node it pauses and stops with the node's other actions; it runs on the
    // next update of the actions.
    zen::Director::shared().getActionManager().addAction(action, node, false);
    finished = true;
}
