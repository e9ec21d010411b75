// Progress values, their clamping and wrapping, and the fill drawn by the engine's progress timer.
#include "common/ProgressBar.h"

#include "engine/progress_timer.h"
#include "engine/sprite.h"

namespace {

// Tags the running fill animation so that a newer change replaces it.
constexpr int kProgressActionTag = 0x5052;
// A full bar shows just under 100 percent.
constexpr float kFullPercent = 99.9999f;

}  // namespace

ProgressBar* ProgressBar::create(const char* barFrame, const char* outlineFrame) {
    return zen::createAutoreleased<ProgressBar>(barFrame, outlineFrame);
}

bool ProgressBar::init(const char* barFrame, const char* outlineFrame) {
    if (!zen::Node::init()) return false;
    progress = 0;
    maxProgress = 100;
    isCycle = cycleFromZero = isAnimate = false;
    animateTime = 0.15f;

    // A missing bar picture is reported by the frame lookup; the gauge then works without a picture.
    zen::Sprite* picture = barFrame ? zen::Sprite::createWithFrameName(barFrame) : nullptr;
    if (!picture) picture = zen::Sprite::create();
    bar = zen::ProgressTimer::create(picture);
    if (!bar) return false;
    bar->setMidpoint(zen::Vec2(0.5f, 0));
    bar->setChangeRate(zen::Vec2(0, 1));
    const zen::Size size = picture->getContentSize();
    setContentSize(size);
    // Centred on the node's position, like the pictures the games place by their centre.
    setAnchorPoint(zen::Vec2(0.5f, 0.5f));
    bar->setPosition(size.width / 2, size.height / 2);
    addChild(bar, 1);
    if (outlineFrame) {
        outline = zen::Sprite::createWithFrameName(outlineFrame);
        if (outline) {
            outline->setPosition(size.width / 2, size.height / 2);
            addChild(outline, 0);
        }
    }
    setProgress(0);
    return true;
}

void ProgressBar::setProgress(int value) {
    if (value < 0) value = 0;
    if (!isCycle) {
        if (value > maxProgress) value = maxProgress;
    } else if (cycleFromZero) {
        if (value > maxProgress) value = 0;
    } else if (value > maxProgress) {
        // One wrap only: a value beyond twice the maximum stays above it.
        value -= maxProgress;
    }
    progress = value;
    updatePro();
}

void ProgressBar::setMaxProgress(int value) {
    maxProgress = value > 0 ? value : 1;
    updatePro();
}

void ProgressBar::updatePro() {
    const float percent = progress * kFullPercent / maxProgress;
    // Only the newest change animates; an older run left going would overwrite it when this one ends.
    bar->stopActionByTag(kProgressActionTag);
    if (!isAnimate) {
        bar->setPercentage(percent);
        return;
    }
    zen::Action* run = zen::ProgressTo::create(animateTime, percent);
    run->setTag(kProgressActionTag);
    bar->runAction(run);
}

void ProgressBar::describe(Json::Value& out) const {
    zen::Node::describe(out);
    out["progress"] = progress;
    out["maxProgress"] = maxProgress;
    out["isCycle"] = isCycle;
    out["cycleFromZero"] = cycleFromZero;
}
