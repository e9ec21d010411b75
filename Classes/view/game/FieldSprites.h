// What the playfields of the throwing games share: sprites that stand in for a missing frame, frame
// animations, one-shot sparks, breaking thrown items, and the hand that sweeps along the bottom edge.
#pragma once

#include <functional>
#include <string>

#include "engine/geometry.h"

namespace zen {
class Action;
class FiniteTimeAction;
class IntervalAction;
class Node;
class Sprite;
}  // namespace zen

class MagicInfo;

namespace field {

/// The named frame's sprite, or an empty one where the frame is missing, so that play goes on.
zen::Sprite* spriteOrBlank(const std::string& frameName);
/// "%s_%02d.png" frames of `name` from `start`, `fps` per second.
zen::IntervalAction* animate(const char* name, int frames, float fps = 12.0f, int start = 1);
/// Runs a fresh copy of a prepared action on the node, under `tag`.
void runCopy(zen::Node* node, zen::Action* prepared, int tag = -1);
/// A timed aura: shown running a copy of `loop` for `seconds`, then 3 blinks in 2 s, then hidden and
/// `onEnd`. Given again it starts over.
void playAuraWindow(zen::Sprite* aura, zen::Action* loop, float seconds, std::function<void()> onEnd);
/// Removes a node that may be running the action calling us: it lives until the frame ends.
void removeLater(zen::Node* node);
/// The hit spark ("hitef/hit", 6 frames) at `at` on `layer`, removed when it has played.
void playHitSpark(zen::Node* layer, zen::Vec2 at, int z);
/// A thrown item breaks where it is with the item's broken frames (scale back to 1), then goes.
void breakItem(zen::Sprite* item, MagicInfo* magic);

/// The hand along the bottom edge: the bar under it, the hand sweeping from edge to edge in 1.5 s
/// each way, and its throw animation.
struct SweepingHand {
    zen::Sprite* hand = nullptr;
    /// Adds the bar (z 0) and the hand (z 4) to `layer` and starts the sweep.
    static SweepingHand add(zen::Node* layer, float width);
    /// The throw: "hand", 3 frames at 24 per second, then `ready`.
    static zen::FiniteTimeAction* makeThrow(std::function<void()> ready);
    /// Where a thrown item leaves the hand.
    zen::Vec2 getThrowPoint() const;
    /// The lane under the hand, 0..2, thirds of `width`.
    int getThirdUnder(float width) const;
};

}  // namespace field
