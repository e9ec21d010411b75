// Pop-ups and the counter's spring.
#include "common/PopLabel.h"

#include "common/TextOutline.h"
#include "common/Transient.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "engine/label.h"

namespace pop {

namespace {

// Builds two short label and node effects from engine actions. popText creates a label whose own
// sequence removes it after 0.88 seconds, so the caller has nothing to clean up. bounce springs an
// existing node and tags the action so that the next call can find it.
constexpr int kBounceTag = 0x7e20;

}  // namespace

zen::Label* popText(zen::Node* parent, zen::Vec2 at, int z, const std::string& text, zen::Color3 colour,
                    float fontSize) {
    if (!parent) return nullptr;
    zen::Label* label = zen::Label::create(text, "fonts/hylxtj.ttf", fontSize);
    label->setColor(colour);
    TextOutline::attach(label);
    label->setPosition(at);
    label->setScale(0.4f);
    parent->addChild(label, z);
    // The 0.4 delay and 0.3 fade fill the 0.7 rise exactly, so the label is already clear when
    // removed.
    label->runAction(zen::Sequence::create(
        {zen::EaseBackOut::create(zen::ScaleTo::create(0.18f, 1.15f)),
         zen::Spawn::create({zen::MoveBy::create(0.7f, zen::Vec2(0, 30)), zen::ScaleTo::create(0.7f, 1.0f),
                             zen::Sequence::create({zen::Delay::create(0.4f), zen::FadeOut::create(0.3f)})}),
         transient::removeSelf()}));
    return label;
}

void bounce(zen::Node* node, float rest) {
    if (!node) return;
    node->stopActionByTag(kBounceTag);
    // Resetting the scale makes a bounce that interrupts another start from rest, not from a
    // half-grown size.
    node->setScale(rest);
    zen::Action* spring =
        zen::Sequence::create({zen::EaseOut::create(zen::ScaleTo::create(0.08f, rest * 1.35f), 2.0f),
                               zen::EaseBackOut::create(zen::ScaleTo::create(0.22f, rest))});
    spring->setTag(kBounceTag);
    node->runAction(spring);
}

}  // namespace pop
