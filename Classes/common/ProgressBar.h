// A vertical gauge: a bar picture that fills from the bottom up over an optional outline picture,
// driven by integer progress values that clamp or wrap at the maximum.
#pragma once

#include "engine/node.h"

namespace zen {
class ProgressTimer;
class Sprite;
}  // namespace zen

class ProgressBar : public zen::Node {
  public:
    /// A bar from two frame names (the outline may be null for none); autoreleased.
    static ProgressBar* create(const char* barFrame, const char* outlineFrame);
    /// The plain init() stays callable beside the overloads below.
    using zen::Node::init;
    bool init(const char* barFrame, const char* outlineFrame);

    virtual int getProgress() const { return progress; }
    /// Stores the value (negative -> 0; above the maximum: clamped, or wrapped as the cycle flags say)
    /// and redraws.
    virtual void setProgress(int value);
    virtual int getMaxProgress() const { return maxProgress; }
    /// The value of a full bar (1 when 0 or less); the progress is not clamped to it.
    virtual void setMaxProgress(int value);
    virtual bool getIsCycle() const { return isCycle; }
    virtual void setIsCycle(bool value) { isCycle = value; }
    virtual bool getIsCycleFromZero() const { return cycleFromZero; }
    virtual void setIsCycleFromZero(bool value) { cycleFromZero = value; }
    virtual bool getIsAnimate() const { return isAnimate; }
    virtual void setIsAnimate(bool value) { isAnimate = value; }
    /// Seconds an animated change takes.
    virtual float getAnimateTime() const { return animateTime; }
    virtual void setAnimateTime(float seconds) { animateTime = seconds; }

    void addProgress(int amount) { setProgress(getProgress() + amount); }
    void reduceProgress(int amount) { setProgress(getProgress() - amount); }
    /// The engine timer drawing the fill (a child).
    zen::ProgressTimer* getBar() const { return bar; }

    void describe(Json::Value& out) const override;

  private:
    /// Shows the progress on the timer, at once or animated.
    void updatePro();

    int progress = 0;
    int maxProgress = 100;
    bool isCycle = false;
    bool cycleFromZero = false;
    bool isAnimate = false;
    float animateTime = 0.15f;
    zen::ProgressTimer* bar = nullptr;  // child
    zen::Sprite* outline = nullptr;     // child, may be null
};
