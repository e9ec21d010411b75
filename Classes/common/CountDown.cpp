// The game clock's ticks, quick runs and blink.
#include "common/CountDown.h"

#include <cstdio>

#include "common/ZorvantAssert.h"
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/label.h"

namespace {

const char* const kFont = "fonts/hylxtj.ttf";
constexpr float kFontSize = 22;
constexpr float kQuickFontSize = 25;
constexpr float kBlinkFontSize = 35;
// The quick run steps every 1/60 s, so at least once every frame.
constexpr float kQuickInterval = 1.0f / 60;
const zen::Color3 kBlack(0, 0, 0);
const zen::Color3 kRed(255, 0, 0);

std::string formatSeconds(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    return text;
}

}  // namespace

CountDown* CountDown::create(const char* frameName, int seconds) {
    return zen::createAutoreleased<CountDown>(frameName, seconds);
}

bool CountDown::init(const char* frameName, int seconds) {
    if (!frameName || !initWithFrameName(frameName)) return false;
    timeLeft = timeTotal = seconds;
    quickPending = quickDirection = 0;
    const zen::Size pictureSize = getContentSize();
    label = zen::Label::create("0", kFont, kFontSize);
    label->setColor(kBlack);
    label->setPosition(pictureSize.width * 0.5f - 2, pictureSize.height * 0.5f - 2);
    addChild(label);
    updateLabel();
    return true;
}

void CountDown::setTime(int seconds) {
    // The line number names the check in the messages players report.
    ZORVANT_ASSERT(seconds > 0, "Classes/common/CountDown", "setTime", 89);
    timeLeft = timeTotal = seconds;
    ownerCalled = false;
    updateLabel();
}

void CountDown::setCallBack(zen::Object* owner, CallBack handler) {
    target = owner;
    callback = handler;
}

void CountDown::start() {
    schedule(ZEN_TIMER(CountDown::updateTime), 1.0f);
}

void CountDown::stop() {
    unschedule(ZEN_TIMER(CountDown::updateTime));
    unschedule(ZEN_TIMER(CountDown::updateQuickTime));
}

int CountDown::getTimeUsed() const {
    return timeTotal - timeLeft > 0 ? timeTotal - timeLeft : 0;
}

void CountDown::reduceTime(int seconds) {
    // A run still going is applied in one jump before the new one starts.
    timeLeft -= quickPending;
    label->stopAllActions();
    label->setColor(kRed);
    label->setFontSize(kQuickFontSize);
    label->setOpacity(255);
    // Landing exactly on 0 while taking time away ends the round too: stepping on from 0 would run
    // the clock below zero and never call the owner.
    if (timeLeft < 0 || (timeLeft == 0 && seconds > 0)) {
        timeLeft = 0;
        updateLabel();
        finish();
        return;
    }
    quickPending = seconds;
    quickDirection = seconds;
    schedule(ZEN_TIMER(CountDown::updateQuickTime), kQuickInterval);
}

void CountDown::updateTime(float) {
    --timeLeft;
    updateLabel();
    if (timeLeft > 9) return;
    // While time is being added the clock does not blink.
    if (quickDirection >= 0) startBlink();
    if (timeLeft == 0) finish();
}

void CountDown::updateQuickTime(float) {
    const int step = quickDirection >= 0 ? -1 : 1;
    timeLeft += step;
    if (timeLeft > timeTotal) timeLeft = timeTotal;
    updateLabel();
    if (timeLeft == 0) {
        finish();
        return;
    }
    quickPending += step;
    if (quickPending != 0 && timeLeft < timeTotal) return;
    label->setColor(kBlack);
    label->setFontSize(kFontSize);
    quickPending = quickDirection = 0;
    unschedule(ZEN_TIMER(CountDown::updateQuickTime));
}

void CountDown::updateLabel() {
    label->setString(formatSeconds(timeLeft));
}

void CountDown::startBlink() {
    label->setColor(kRed);
    label->setFontSize(kBlinkFontSize);
    label->setScale(0.7f);
    label->setOpacity(0);
    label->stopAllActions();
    auto* grow = zen::Spawn::create({zen::ScaleTo::create(0.25f, 1.0f), zen::FadeIn::create(0.3f)});
    if (timeLeft == 0) {
        // The last blink stays: red, full size, showing 0.
        label->runAction(grow);
        return;
    }
    label->runAction(zen::Sequence::create(
        {grow, zen::Delay::create(0.4f),
         zen::Spawn::create({zen::ScaleTo::create(0.25f, 1.4f), zen::FadeOut::create(0.25f)})}));
}

void CountDown::finish() {
    unschedule(ZEN_TIMER(CountDown::updateQuickTime));
    unschedule(ZEN_TIMER(CountDown::updateTime));
    // Nothing is left to apply: a later run must not subtract the rest of this one again.
    quickPending = quickDirection = 0;
    if (ownerCalled) return;
    ownerCalled = true;
    if (target && callback) (target->*callback)();
}

void CountDown::describe(Json::Value& out) const {
    zen::Sprite::describe(out);
    out["timeLeft"] = timeLeft;
    out["timeTotal"] = timeTotal;
    out["quickPending"] = quickPending;
    out["counting"] = isScheduled(ZEN_TIMER(CountDown::updateTime));
    out["quickRun"] = isScheduled(ZEN_TIMER(CountDown::updateQuickTime));
}
