// Counting a label through the numbers between two values.
#include "common/CountUp.h"

#include <cmath>

#include "common/TextOutline.h"
#include "common/Transient.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/label.h"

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
    if (!label || !label->getParent() || !text) return;
    zen::Label* twin = zen::Label::create(text(start), label->getFontFile(), label->getFontSize());
    twin->setColor(label->getColor());
    twin->setAnchorPoint(label->getAnchorPoint());
    twin->setPosition(label->getPosition());
    twin->setVisible(false);
    if (TextOutline::of(label)) TextOutline::attach(twin);
    label->getParent()->addChild(twin, label->getZOrder());
    const uint8_t shown = label->getOpacity();
    twin->runAction(zen::Sequence::create({zen::Delay::create(delay), zen::Call::create([label, twin]() {
                                               label->setOpacity(0);
                                               twin->setVisible(true);
                                           }),
                                           create(seconds, start, end, text),
                                           zen::Call::create([label, shown]() { label->setOpacity(shown); }),
                                           transient::removeSelf()}));
}
