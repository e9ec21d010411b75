// An item thrown by a hand of game 7: it shrinks as it flies into the picture, shows a pulsing circle
// while it can be tapped, bursts into particles when tapped and breaks when it lands or hits.
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/retained.h"

namespace zen {
class Action;
class Sprite;
}  // namespace zen

class MagicInfo;
class Target;

class MagicThrown : public zen::Node {
  public:
    using zen::Node::init;
    /// What is thrown.
    enum MAGIC_TYPE : int {
        TYPE_CHICK = 0,
        TYPE_SLIPPER = 1,
        TYPE_BRICK = 2,
        TYPE_BOTTLE = 3,
        TYPE_COIN = 4,
    };
    /// Particles of the tap burst.
    static constexpr int PARTICLE_COUNT = 15;

    /// An item of `type`, dressed for the hand (autoreleased).
    static MagicThrown* create(int type);
    bool initWithType(int type);

    /// Starts the in-flight animation of the item.
    void thrown();
    /// The tap circle on or off; tapping is possible only while it shows.
    void setCanTouch(bool canTouch);
    void showTouchHint();
    void hideTouchHint();
    bool isShowHint() const { return circleShown; }
    /// The tap radius: half the circle's width times the item's x scale, design points.
    float getHintCircleSize() const;
    /// The tap burst; the item leaves the scene when it is over.
    void playClicked();
    /// The break at the end of a flight or on a hit; the item leaves the scene when it is over.
    void playDropDown();
    bool isCoin() const { return type == TYPE_COIN; }
    bool isChick() const;
    int getType() const { return type; }
    MagicInfo* getMagicInfo() const { return item; }
    /// Prepares the burst particles.
    void initClickedEf();

    /// What the item was thrown at, and the hand's thresholds then (one per target depth).
    void setAim(Target* target, const float thresholds[3]);
    Target* getAimedTarget() const { return aimedTarget; }
    float getThreshold(int depth) const { return depth >= 0 && depth < 3 ? thresholds[depth] : 1.0f; }
    /// The item has gone behind its target (a coin, or a target that could not be hurt): it only flies on.
    void setPassed() { passed = true; }
    bool isPassed() const { return passed; }
    zen::Sprite* getCircle() const { return circle; }

  private:
    void leaveScene();

    zen::Retained<MagicInfo> item;
    zen::Retained<zen::Action> flightAction;
    bool circleShown = true;
    zen::Sprite* itemSprite = nullptr;
    zen::Sprite* circle = nullptr;
    std::vector<zen::Sprite*> particles;
    zen::Retained<zen::Action> burstAction;
    int type = TYPE_CHICK;
    zen::Retained<Target> aimedTarget;
    float thresholds[3] = {1, 1, 1};
    bool passed = false;
};
