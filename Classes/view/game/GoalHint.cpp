// The goal line, the captions and the pips.
#include "view/game/GoalHint.h"

#include "common/NumberPlate.h"
#include "common/Transient.h"
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "view/game/BaseGame.h"
#include "view/game/FeedbackSpace.h"

namespace goal {

namespace {

// Puts short texts and progress pips on the field. Both kinds of text get their look from plated
// and their end from fadeAfter; a banner is placed by FeedbackSpace, a caption by the number it
// explains. Pips holds two counts and paints itself from them at each draw, without child nodes.
const char* const kTextFont = "fonts/hkhbt.ttf";
constexpr float kPip = 7, kPipGap = 3;

zen::Label* plated(const char* text, float size) {
    zen::Label* label = zen::Label::create(text ? text : "", kTextFont, size);
    label->setColor(zen::Color3(255, 255, 255));
    NumberPlate::attach(label);
    return label;
}

void fadeAfter(zen::Label* label, float seconds) {
    // Zero or less leaves the label up for good. Otherwise it waits, fades for half a second and
    // removes itself, so 3 seconds means gone after 3.5.
    if (seconds <= 0) return;
    label->runAction(zen::Sequence::create(
        {zen::Delay::create(seconds), zen::FadeOut::create(0.5f), transient::removeSelf()}));
}

}  // namespace

zen::Label* showBanner(zen::Node* layer, const char* text) {
    if (!layer || !text || !*text) return nullptr;
    zen::Label* label = plated(text, 16);
    const zen::Size screen = zen::Director::shared().getWinSize();
    const zen::Size size = label->getContentSize();
    // Under the top bar, and below any number it would cover (the figures' hearts).
    const zen::Size half(size.width / 2 + NumberPlate::MARGIN, size.height / 2 + NumberPlate::MARGIN);
    // The half size handed to place includes the plate's margin, so the plate is kept clear and
    // not just the letters.
    FeedbackSpace space(*layer);
    label->setPosition(space.place(zen::Vec2(screen.width / 2, screen.height), half));
    layer->addChild(label, BaseGame::HUD_Z);
    fadeAfter(label, SHOWN_SECONDS);
    return label;
}

zen::Label* addCaption(zen::Node* layer, zen::Label* number, const char* text, float seconds) {
    if (!layer || !number || !text) return nullptr;
    zen::Label* label = plated(text, 16);
    label->setAnchorPoint(zen::Vec2(0, 1));
    // The number may sit under another parent, so its lower left corner goes through world space
    // to the layer. With the anchor at the top left, the caption hangs down from that point.
    const zen::Vec2 under = number->convertToWorldSpace(zen::Vec2(0, -NumberPlate::MARGIN));
    label->setPosition(layer->convertToNodeSpace(zen::Vec2(under.x, under.y - 2)));
    layer->addChild(label, BaseGame::HUD_Z);
    fadeAfter(label, seconds);
    return label;
}

Pips* Pips::create(int count) {
    auto* pips = zen::createAutoreleased<Pips>();
    pips->total = count;
    // The last pip has no gap after it: 3 pips give 3 * 10 - 3 = 27.
    pips->setContentSize(zen::Size(count * (kPip + kPipGap) - kPipGap, kPip));
    return pips;
}

void Pips::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    const zen::Color4 plate(12, 8, 16, 255), filled(255, 214, 40, 255), empty(90, 80, 100, 255);
    // The plate is drawn first, 2 units wider on each side, so the pips lie on it. A filled count
    // above the total simply fills the whole row.
    renderer.drawSolid(nodeToWorld, zen::Rect(-2, -2, getContentSize().width + 4, kPip + 4), plate);
    for (int i = 0; i < total; ++i)
        renderer.drawSolid(nodeToWorld, zen::Rect(static_cast<float>(i) * (kPip + kPipGap), 0, kPip, kPip),
                           i < done ? filled : empty);
}

}  // namespace goal
