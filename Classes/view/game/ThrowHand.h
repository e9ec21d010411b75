// The sweeping hand along the bottom edge of the throwing games (4 and 5), the item it holds, and the
// pieces every thrown item shares: its flight picture, its break on landing and the hit sparks.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "engine/retained.h"

namespace zen {
class Action;
class FiniteTimeAction;
class Layer;
class Node;
class Sprite;
}  // namespace zen

class BaseGame;
class MagicInfo;

class ThrowHand {
  public:
    /// The bottom bar, the hand at the left end and the item in hand, sweeping forever across `width`.
    void build(zen::Layer* layer, MagicInfo* item, bool chick, float width);
    /// Where thrown items start: above the hand's middle.
    zen::Vec2 getThrowPoint() const;
    /// The item leaves the hand: the hand's throw, after which the next item shows in it.
    void playThrow();
    /// The item in hand shows the new current item (the chick flutters).
    void refresh(MagicInfo* item, bool chick);
    /// The sweep and the throw stop.
    void stop();
    zen::Sprite* getHand() const { return hand; }
    zen::Sprite* getItemInHand() const { return itemInHand; }

  private:
    void showItem();

    zen::Sprite* hand = nullptr;
    zen::Sprite* itemInHand = nullptr;
    zen::Retained<zen::Action> throwAction;
    zen::Retained<zen::Action> flutter;
};

namespace throwfx {
/// The named frame's sprite, or an empty one where the frame is missing, so that play goes on.
zen::Sprite* spriteOrBlank(const char* frameName);
/// A thrown item's sprite at `start` on `layer` (z 3, smooth filtering): the chick plays its launch,
/// other items spin a turn every 0.2 s.
zen::Sprite* launchItem(zen::Layer* layer, MagicInfo* item, bool chick, zen::Vec2 start);
/// The item breaks where it is (its break frames, back to scale 1) and is then removed.
void breakItem(zen::Sprite* sprite, MagicInfo* item);
/// The hit spark once at `at`, or the combo burst (scale 0.2 to 1 in 0.2 s, then `comboAnim`).
void playHitEffect(zen::Layer* layer, zen::Vec2 at, int z);
void playHitComboEffect(zen::Layer* layer, zen::Vec2 at, int z, zen::Action* comboAnim);
/// An item of `game` ends its flight: it leaves the items in flight, breaks and is spent; once the
/// round is over it just goes.
void landItem(BaseGame* game, zen::ObjectArray<zen::Sprite>* items, zen::Node* item);
/// Removes a node that may be running the action calling this (it lives until the frame ends).
void removeLater(zen::Node* node);
}  // namespace throwfx
