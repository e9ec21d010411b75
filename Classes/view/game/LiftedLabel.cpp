// The lifted label follows its figure from the layer above the field's flying things.
#include "view/game/LiftedLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/label.h"
#include "view/game/BaseGame.h"
#include "view/game/FeedbackSpace.h"

// Takes a label out of its figure and makes a holder on another layer imitate the figure's place,
// scale and visibility. lift notes the label's point before resetting it, and follow then works
// from that point in world space each frame, converting to the layer's space last.
static_assert(LiftedLabel::Z == BaseGame::HUD_Z, "the figures' numbers are drawn with the HUD");

LiftedLabel* LiftedLabel::lift(zen::Label* label, zen::Node* layer, int z, float minScale) {
    if (!label || !label->getParent() || !layer) return nullptr;
    auto* holder = zen::createAutoreleased<LiftedLabel>();
    holder->figure = label->getParent();
    holder->label = label;
    holder->point = label->getPosition();
    holder->minScale = minScale;
    // Removal drops the old parent's reference; this extra one keeps the label alive until the
    // holder has its own.
    label->retain();
    label->removeFromParent(false);
    label->setPosition(0, 0);
    holder->addChild(label);
    label->release();
    layer->addChild(holder, z);
    // Placed once by hand, the holder is right before its first scheduled tick.
    holder->follow();
    holder->schedule(ZEN_TIMER(LiftedLabel::follow), 0);
    return holder;
}

void LiftedLabel::follow(float) {
    zen::Node* layer = getParent();
    if (!layer || !figure) return;
    bool shown = true;
    // The holder is not below the figure, so a hidden figure or ancestor would not hide it by
    // itself.
    for (zen::Node* node = figure; node && node != layer; node = node->getParent())
        shown = shown && node->isVisible();
    setVisible(shown);
    const zen::Vec2 at = figure->convertToWorldSpace(point);
    // A step of one unit along the figure's x axis, measured in world space, gives the scale of
    // all its parents together. A result of 0.5 is raised to the default minimum of 0.65.
    const zen::Vec2 right = figure->convertToWorldSpace(zen::Vec2(point.x + 1, point.y));
    const float scale = std::max(minScale, std::hypot(right.x - at.x, right.y - at.y));
    setScale(scale);
    // The label's box, centred on its point, stays on the screen and under the HUD's top bar.
    const zen::Size size = label->getContentSize();
    const float halfW = size.width * scale / 2 + 4, halfH = size.height * scale / 2 + 2;
    const zen::Size screen = zen::Director::shared().getWinSize();
    const zen::Vec2 clamped(
        std::clamp(at.x, halfW + 26 * scale, std::max(halfW, screen.width - halfW)),
        std::clamp(at.y, halfH, std::max(halfH, screen.height - FeedbackSpace::TOP_BAR - halfH)));
    setPosition(layer->convertToNodeSpace(clamped));
}
