// One of the three characters the hands of game 7 throw at: ZIB in the middle, the pink girl on the
// left, the black girl on the right. It dances, steps between three depths, shows its life, flinches,
// can be invincible for a while, and blinks away when it dies.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/retained.h"

namespace zen {
class Action;
class Label;
class Sprite;
}  // namespace zen

class LevelData7;

class Target : public zen::Node {
  public:
    using zen::Node::init;
    /// Kinds of target.
    static constexpr int KIND_PINK = 0;
    static constexpr int KIND_HERO = 1;
    static constexpr int KIND_BLACK = 2;
    /// Depths: 0 far, 1 middle, 2 near.
    static constexpr int DEPTH_COUNT = 3;
    /// Seconds of invincibility: 3 s shown, then 2 s blinking.
    static constexpr float INVINCIBLE_SECONDS = 5.0f;

    /// A target of `kind` standing at its nearest depth (autoreleased); the record is not retained.
    static Target* create(int kind, LevelData7* difficulty);
    bool init(int kind, LevelData7* difficulty);

    /// The body and the dance, walk and hit actions of the kind.
    void initAnim();
    /// The current depth, 0..2.
    int getLevel() const { return depth; }
    /// The depth scale of the kind at the current depth (`y` is not looked at).
    float computeScale(float y) const;
    /// The body restarts on the dance, the walk or the flinch (which ends in the dance).
    void playNormal();
    void playGo();
    void playHit();
    /// Walks to the next depth in 0.5 s: 1, 0, 1, 2, 1, 0, ... from the nearest.
    void nextLevel();
    /// Life minus `n`, never below 0; at 0 the target is dead. Returns the new life.
    int reduceLife(int n);
    /// The life label shows the life.
    void updateLabel();
    /// Invincibility for 5 s with the aura (again from the start when given again); not when dead.
    void dowudi();
    /// End of invincibility.
    void dobuwudi();
    bool isUnAttackable() const { return invincible; }
    bool isDead() const { return dead; }
    int getLife() const { return life; }
    /// The label of its hearts (drawn from the layer once lifted).
    zen::Label* getLifeLabel() const { return lifeLabel; }
    /// Blinks three times in 0.9 s, then leaves the scene.
    void doDie();
    /// Leaves the scene with clean-up.
    void doRemove();
    zen::Sprite* getBody() const { return body; }
    zen::Sprite* getAura() const { return aura; }

    /// Releases the prepared actions.
    void onExit() override;

  private:
    zen::Sprite* body = nullptr;
    zen::Retained<zen::Action> danceAction;
    zen::Retained<zen::Action> hitAction;
    zen::Retained<zen::Action> walkAction;
    int kind = KIND_HERO;
    int depth = 2;
    zen::Size winSize;
    zen::Vec2 depthPoints[DEPTH_COUNT];
    bool invincible = false;
    bool dead = false;
    zen::Sprite* aura = nullptr;
    int life = 0;
    zen::Label* lifeLabel = nullptr;
    LevelData7* difficulty = nullptr;  // not owned
    int direction = -1;
};
