// Removing an effect node from the action it runs.
#include "common/Transient.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/node.h"

namespace transient {

zen::FiniteTimeAction* removeSelf() {
    return zen::Call::create([](zen::Node* self) {
        // The node runs the action that calls us: keep it until the frame ends.
        self->retain();
        self->autorelease();
        self->removeFromParent(true);
    });
}

void removeAfter(zen::Node* node, float seconds) {
    node->runAction(zen::Sequence::create({zen::Delay::create(seconds), removeSelf()}));
}

}  // namespace transient
