// Counting a label through the numbers between two values.
#include "common/CountUp.h"

#include <cmath>

#include "common/NumberPlate.h"
#include "common/TextOutline.h"
#include "common/Transient.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/label.h"

namespace {

// The twin drawn over a counting label.
constexpr int kTwinTag = 0x7e30;

}  // namespace

CountUp* CountUp::create(float seconds, int start, int end, Format text, std::function<void()> onChange) {
    return zen::createAutoreleased<CountUp>(seconds, start, end, std::move(text), std::move(onChange));
}

bool CountUp::init(float seconds, int start, int end, Format text, std::function<void()> onChange) {
    from = start;
    to = end;
    format = std::move(text);
    changed = std::move(onChange);
    return initWithDuration(seconds);
}

void CountUp::update(float t) {
    auto* label = dynamic_cast<zen::Label*>(target);
    if (!label || !format) return;
    const int value = t >= 1.0f ? to : from + static_cast<int>(std::lround((to - from) * t));
    const std::string text = format(value);
    if (text == label->getString()) return;
    label->setString(text);
    if (changed) changed();
}

zen::Action* CountUp::copy() const {
    return create(duration, from, to, format, changed);
}

void CountUp::overLabel(zen::Label* label, float delay, float seconds, int start, int end, Format text) {
    if (!label || !text) return;
    // One count at a time: a new one takes over from the one still running.
    if (zen::Node* earlier = label->getChildByTag(kTwinTag)) earlier->removeFromParent(true);
    zen::Label* twin = zen::Label::create(text(start), label->getFontFile(), label->getFontSize());
    twin->setColor(label->getColor());
    const zen::Vec2 anchor = label->getAnchorPoint();
    const zen::Size size = label->getContentSize();
    twin->setAnchorPoint(anchor);
    twin->setPosition(size.width * anchor.x, size.height * anchor.y);
    if (TextOutline::of(label)) TextOutline::attach(twin);
    // The label's plate fades with it; the twin brings its own.
    if (NumberPlate* plate = NumberPlate::of(label))
        NumberPlate::attach(twin)->setLeftReach(plate->getLeftReach());
    label->addChild(twin, 1, kTwinTag);
    // The twin stands in for the label from now on: it waits on its first number, then counts.
    label->setOpacity(0);
    twin->runAction(zen::Sequence::create({zen::Delay::create(delay), create(seconds, start, end, text),
                                           zen::Call::create([label]() { label->setOpacity(255); }),
                                           transient::removeSelf()}));
}
