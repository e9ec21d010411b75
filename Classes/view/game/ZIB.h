// The wandering hero of game 6: it walks the trapezoid floor by itself, stops under a finger, follows
// the drag, slides a little way when flicked, can be invincible for a while, and burns away when it dies.
#pragma once

#include "engine/geometry.h"
#include "engine/retained.h"
#include "engine/sprite.h"

namespace zen {
class Action;
}

class ZIB : public zen::Sprite {
  public:
    using zen::Sprite::init;
    /// Least distance, design points, between a walk's start and its end.
    static constexpr float MIN_WALK = 150;
    /// Seconds of invincibility: 3 s shown, then 2 s blinking.
    static constexpr float INVINCIBLE_SECONDS = 5.0f;
    /// The floor zone: near edge, far edge (y), and how far the floor narrows from near to far.
    static constexpr float FLOOR_LOW = 11;
    static constexpr float FLOOR_HIGH = 170;
    static constexpr float FLOOR_NEAR_EDGE = 10;
    static constexpr float FLOOR_FAR_INSET = 50;
    static constexpr float FLOOR_SLANT = 35;

    /// A hero of the size class (1 big .. 4 small), autoreleased; null when its frame is missing.
    static ZIB* createZib(int sizeClass);
    ~ZIB() override;
    /// Shows "zib_01.png", prepares its animations and its hidden aura.
    bool initZib(int sizeClass);

    /// Starts or restarts wandering from where it stands.
    void start();
    /// One-shot steps of wandering: after the first dance, and after a wait.
    void next(float dt);
    void doStart(float dt);
    /// One move to a random point of the floor, then the next.
    void go();
    /// A finger went down on it at `point`: it stops where it is, its pending walk dropped.
    void stopAtPoint(zen::Vec2 point);
    /// The finger was lifted at `point`: a quick release slides it on, else it waits and walks on.
    void startFromPoint(zen::Vec2 point);
    /// While sliding, every 0.02 s: the slide stops at the floor's edge.
    void checkOut(float dt);
    /// Clamps `point` into the floor zone; true when it had to change it.
    bool isOutWater(zen::Vec2& point) const;
    /// The floor zone's left and right edges at height y, for a window `width` wide.
    static float floorLeft(float y);
    static float floorRight(float y, float width);
    /// Whether `point` lies on the floor of a window `width` wide (edges included).
    static bool isOnFloor(zen::Vec2 point, float width);
    /// A random point of the floor (its y drawn below `limit.y` unless that is 0).
    zen::Vec2 computePoint(zen::Vec2 limit) const;
    /// A random point of the floor at least MIN_WALK from `point`.
    zen::Vec2 generatePointAwayFrom(zen::Vec2 point) const;
    /// Depth scale of the floor at `point` (1: this floor has no depth).
    float computeScale(zen::Vec2 point) const;
    /// Scale of a size class: 1 -> 1.0, 2 -> 0.8, 3 -> 0.6, 4 -> 0.4, others 1.0.
    static float computeLevelScale(int sizeClass);
    /// Invincible for 5 s with the aura; given again, the 5 s start over.
    void dowudi();
    void dobududi();
    bool isUnAttackable() const { return invincible; }
    bool isDead() const { return dead; }
    /// A flick's slide is under way.
    bool isSliding() const { return sliding; }
    /// Dies: the burning animation, then it leaves the scene.
    void playZibHit();
    /// The dance, the walk on the spot, the side step facing right or left.
    void playZib();
    void playZibGo();
    void playZibLeft();
    void playZibRight();
    /// Stops the four body animations (moves keep running).
    void stopAllAnim();
    /// Mirrors the drawing when facing left.
    void setFaceDir(bool right);
    /// Removes `node` from its parent with clean-up.
    void doRemove(zen::Node* node);

    zen::Sprite* getAura() const { return aura; }
    /// Where the current or next move starts.
    zen::Vec2 getHomePoint() const { return homePoint; }

    /// The class-wide animations, shared by every hero until one is destroyed.
    static zen::Retained<zen::Action> m_zibAnimCache;
    static zen::Retained<zen::Action> m_zibGoAnimCache;
    static zen::Retained<zen::Action> m_zibRightAnimCache;
    static zen::Retained<zen::Action> m_zibHitAnimCache;
    static zen::Retained<zen::Action> m_zibEfAnimCache;

    /// While a finger holds it the hero is drawn raised over its shadow; its place and size, which the
    /// rules use, do not change.
    void setLifted(bool value) { lifted = value; }
    bool isLifted() const { return lifted; }
    void draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) override;

  private:
    /// Runs a fresh copy of one of this hero's animations as the current one.
    void runAnim(zen::Action* anim, int tag);

    zen::Retained<zen::Action> danceAction;
    zen::Retained<zen::Action> goAction;
    zen::Retained<zen::Action> sideAction;
    zen::Retained<zen::Action> deathAction;
    zen::Retained<zen::Action> auraAction;
    bool dead = false;
    bool lifted = false;
    zen::Size winSize;
    int sizeClass = 1;
    zen::Action* currentAction = nullptr;  // not owned
    zen::Vec2 homePoint;
    bool firstStart = true;
    bool invincible = false;
    zen::Sprite* aura = nullptr;
    zen::Vec2 touchPoint;
    long touchTime = -1;
    bool sliding = false;
};
