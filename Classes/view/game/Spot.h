// A throwing hand of game 7 on the bottom edge: it holds an item, throws it along an arc at its target
// now and then, shows the items' tap circles while they pass the target's depth and lets untapped ones
// hurt the target.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/retained.h"

namespace zen {
class Action;
class Sprite;
}  // namespace zen

class GameView7;
class LevelData7;
class MagicThrown;
class Target;

class Spot : public zen::Node {
  public:
    using zen::Node::init;
    /// How far below a depth's threshold the circle stays, and where the hit test starts.
    static constexpr float CIRCLE_MARGIN = 0.2f;
    static constexpr float HIT_MARGIN = 0.25f;

    /// The aim of a throw: 2 x index + 1.
    enum CHANNEL_7 : int { CHANNEL_LEFT = 1, CHANNEL_MIDDLE = 3, CHANNEL_RIGHT = 5 };

    /// Hand `index` (0 left, 1 middle, 2 right) of `scene`, holding a chick (autoreleased); neither the
    /// scene nor the record is retained.
    static Spot* create(int index, GameView7* scene, LevelData7* difficulty);
    bool initWith(int index, GameView7* scene, LevelData7* difficulty);

    /// Aims at `target` and starts deciding and testing.
    void startWithTarget(Target* target);
    /// Turns the hand on a new target (its girl has gone): across the hero, with heavier items.
    void setNewTarget(Target* target);
    /// Every spot interval: may throw.
    void update(float dt);
    /// Throws the item in hand at `channel`.
    void fire(int channel);
    /// Picks up a new random item unless one is held.
    void setChickInHand();
    /// Holds an item of `type` instead of the one in hand (a scripted throw).
    void holdItem(int type);
    /// Every 0.02 s: the tap circles and the hits of the items in the air.
    void checkCollision(float dt);
    /// The item's box meets the target's body box.
    bool checkCollisions(MagicThrown* item, Target* target) const;
    /// End of an item's flight, or a hit: it breaks.
    void onLanding(MagicThrown* item);
    /// The item was tapped: it bursts.
    void onClicked(MagicThrown* item);
    /// The items in the air, in throwing order.
    zen::ObjectArray<MagicThrown>* getThrownList() const { return thrownList; }
    /// Stops deciding and testing (end of the round).
    void stopThrowing();

    int getIndex() const { return index; }
    Target* getTarget() const { return target; }
    MagicThrown* getItemInHand() const { return itemInHand; }
    zen::Sprite* getHand() const { return hand; }
    int getBaseType() const { return baseType; }
    float getThreshold(int depth) const { return thresholds[depth]; }

  private:
    zen::Sprite* hand = nullptr;
    MagicThrown* itemInHand = nullptr;
    zen::Retained<zen::Action> handThrowAction;
    int index = 1;
    zen::Retained<zen::ObjectArray<MagicThrown>> thrownList;
    Target* target = nullptr;  // not owned; the scene keeps its targets
    zen::Size winSize;
    GameView7* scene = nullptr;  // not owned
    float thresholds[3] = {0.78f, 0.82f, 0.95f};
    int typeSpan = 2;
    int baseType = 0;
    LevelData7* difficulty = nullptr;  // not owned
};
