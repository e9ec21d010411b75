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
    /// An autoreleased, empty animation showing each frame `delayPerUnit` seconds.
    static Animation* create(float delayPerUnit);
    /// Sets the seconds per frame.
    bool init(float delayPerUnit);
    ~Animation() override;
    /// Appends a frame; the animation retains it.
    void addFrame(SpriteFrame* frame);
    /// Adds the named frame from the frame cache (a missing name is reported and skipped).
    void addFrameWithName(const std::string& name);
    /// Frames in play order, owned by the animation.
    const std::vector<SpriteFrame*>& getFrames() const { return frames; }
    /// Seconds each frame is shown.
    float getDelayPerUnit() const { return delayPerUnit; }
    /// Whether the first frame comes back when the animation ends (default false).
    void setRestoreOriginalFrame(bool value) { restoreOriginalFrame = value; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame; }
    /// Seconds for the whole animation: frames times the delay.
    float getDuration() const { return delayPerUnit * frames.size(); }

  private:
    std::vector<SpriteFrame*> frames;  // retained
    float delayPerUnit = 0.1f;
    bool restoreOriginalFrame = false;
};

/// Animations by name.
class AnimationCache {
  public:
    /// The one cache of the program.
    static AnimationCache& shared();
    /// Stores the animation under the name (retained); replaces one of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    /// The named animation, or null (owned by the cache).
    Animation* getAnimation(const std::string& name) const;
    /// Releases the named animation; unknown names are ignored.
    void removeAnimation(const std::string& name);
    /// Releases every animation.
    void removeAll();

  private:
    std::map<std::string, Animation*> animations;  // retained
};

/// Plays an animation on a sprite: frame i shows from i * delay to (i + 1) * delay.
class FrameAnimation : public IntervalAction {
  public:
    /// An autoreleased action that plays the animation (retained) once.
    static FrameAnimation* create(Animation* animation);
    /// Retains the animation and takes its duration; fails for null.
    bool init(Animation* animation);
    ~FrameAnimation() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* copy() const override;
    /// The animation being played (owned by the action).
    Animation* getAnimation() const { return animation; }

  private:
    Animation* animation = nullptr;        // retained
    SpriteFrame* originalFrame = nullptr;  // retained while running
    int lastFrameShown = -1;
};

}  // namespace zen
