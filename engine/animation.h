// Frame animations: a list of sprite frames with a delay, their cache, and the action that plays one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/object.h"

namespace zen {

class SpriteFrame;

/// Frames shown one after another, `delayPerUnit` seconds each.
class Animation : public Object {
public:
    static Animation* create(float delayPerUnit);
    bool init(float delayPerUnit);
    ~Animation() override;
    void addFrame(SpriteFrame* frame);
    /// Adds the named frame from the frame cache (a missing name is reported and skipped).
    void addFrameWithName(const std::string& name);
    const std::vector<SpriteFrame*>& getFrames() const { return frames; }
    float getDelayPerUnit() const { return delayPerUnit; }
    /// Whether the first frame comes back when the animation ends (default false).
    void setRestoreOriginalFrame(bool value) { restoreOriginalFrame = value; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame; }
    float getDuration() const { return delayPerUnit * frames.size(); }

private:
    std::vector<SpriteFrame*> frames;  // retained
    float delayPerUnit = 0.1f;
    bool restoreOriginalFrame = false;
};

/// Animations by name.
class AnimationCache {
public:
    static AnimationCache& shared();
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    std::map<std::string, Animation*> animations;  // retained
};

/// Plays an animation on a sprite: frame i shows from i * delay to (i + 1) * delay.
class FrameAnimation : public IntervalAction {
public:
    static FrameAnimation* create(Animation* animation);
    bool init(Animation* animation);
    ~FrameAnimation() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* copy() const override;
    Animation* getAnimation() const { return animation; }

private:
    Animation* animation = nullptr;  // retained
    SpriteFrame* originalFrame = nullptr;  // retained while running
    int lastFrameShown = -1;
};

}  // namespace zen
