// What the short-lived effect nodes share: going once their show is over.
#pragma once

namespace zen {
class FiniteTimeAction;
class Node;
}  // namespace zen

namespace transient {

/// An action that removes the node running it (the node lives until the frame ends).
zen::FiniteTimeAction* removeSelf();
/// Removes the node after `seconds` (pausing with it).
void removeAfter(zen::Node* node, float seconds);

}  // namespace transient
