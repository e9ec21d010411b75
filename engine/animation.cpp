// Frame animations, their cache by name, and the action that shows the frames over time.
#include "engine/animation.h"

#include <cmath>

#include "engine/retained_map.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace zen {

// Holds retained lists of sprite frames, shares them by name through one cache, and plays them on
// a sprite. FrameAnimation turns progress into elapsed seconds, divides by the delay per frame and
// shows the frame at that index. It retains its Animation, so playback doesn't depend on the cache
// keeping the entry.
Animation* Animation::create(float delay) {
    return createAutoreleased<Animation>(delay);
}

bool Animation::init(float delay) {
    // Written as a negation so that NaN is refused along with zero and negatives; FrameAnimation
    // later divides by this delay.
    if (!(delay > 0)) return false;
    delayPerUnit = delay;
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames) frame->release();
}

// Null is ignored. A frame may be added repeatedly to show it again: each entry holds its own
// reference, matching the destructor's release per entry.
void Animation::addFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames.push_back(frame);
}

void Animation::addFrameWithName(const std::string& name) {
    addFrame(FrameCache::shared().getFrame(name));
}

AnimationCache& AnimationCache::shared() {
    // Created on first use and not deleted, so it stays usable while other static objects are
    // destroyed.
    static AnimationCache* const cache = new AnimationCache();
    return *cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    putRetained(animations, name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    return findRetained(animations, name);
}

void AnimationCache::removeAnimation(const std::string& name) {
    eraseRetained(animations, name);
}

void AnimationCache::removeAll() {
    clearRetained(animations);
}

FrameAnimation* FrameAnimation::create(Animation* animation) {
    return createAutoreleased<FrameAnimation>(animation);
}

bool FrameAnimation::init(Animation* value) {
    if (!value) return false;
    assignRetained(animation, value);
    // The duration is taken once, here; frames added to the animation afterwards don't lengthen
    // this action.
    return initWithDuration(value->getDuration());
}

FrameAnimation::~FrameAnimation() {
    releaseAndClear(originalFrame);
    releaseAndClear(animation);
}

void FrameAnimation::startWithTarget(Node* node) {
    IntervalAction::startWithTarget(node);
    // No valid index is -1, so the first update of each run sets a frame.
    lastFrameShown = -1;
    auto* sprite = dynamic_cast<Sprite*>(node);
    assignRetained(originalFrame,
                   sprite && animation->getRestoreOriginalFrame() ? sprite->getDisplayFrame() : nullptr);
}

void FrameAnimation::stop() {
    // Set only for a sprite whose animation asks for restoring. Clearing it afterwards makes a
    // second stop leave the sprite alone.
    if (originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(target)) sprite->setDisplayFrame(originalFrame);
        releaseAndClear(originalFrame);
    }
    IntervalAction::stop();
}

void FrameAnimation::update(float t) {
    const auto& frames = animation->getFrames();
    if (!target || frames.empty()) return;
    // Frame i shows from i * delay; the tolerance keeps a boundary reached by summed frame times.
    double seconds = static_cast<double>(t) * duration + 1e-4;
    // With a duration of 0.4 and a delay of 0.1, t = 0.5 gives 0.2001 / 0.1 and so frame 2.
    int index = static_cast<int>(std::floor(seconds / animation->getDelayPerUnit()));
    int last = static_cast<int>(frames.size()) - 1;
    // At t = 1 the division can give one past the end, such as 4 for four frames, so the last
    // frame is held.
    if (index > last) index = last;
    if (index < 0) index = 0;
    if (index == lastFrameShown) return;
    // Looked up only when the frame changes: most steps show the same frame.
    if (auto* sprite = dynamic_cast<Sprite*>(target))
        sprite->setDisplayFrame(frames[static_cast<size_t>(index)]);
    lastFrameShown = index;
}

// The copy shares the Animation and its frames, but tracks its own playback.
Action* FrameAnimation::copy() const {
    return create(animation);
}

}  // namespace zen
