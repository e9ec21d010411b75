// The plate under a number: three boxes that make a box with cut corners.
#include "common/NumberPlate.h"

#include "engine/renderer.h"

namespace {

constexpr int kPlateZ = -200;
constexpr int kPlateTag = 0x7e12;

}  // namespace

NumberPlate* NumberPlate::attach(zen::Node* label) {
    if (!label) return nullptr;
    if (auto* plate = dynamic_cast<NumberPlate*>(label->getChildByTag(kPlateTag))) return plate;
    auto* plate = zen::createAutoreleased<NumberPlate>();
    plate->setColor(zen::Color3(24, 16, 30));
    plate->setOpacity(225);
    label->addChild(plate, kPlateZ, kPlateTag);
    return plate;
}

void NumberPlate::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    const zen::Node* label = getParent();
    if (!label) return;
    const zen::Size size = label->getContentSize();
    if (size.width <= 0) return;
    const float m = MARGIN, corner = 3.0f;
    const zen::Color4 fill(color.r, color.g, color.b,
                           static_cast<uint8_t>(opacity * label->getOpacity() / 255));
    const float x0 = -leftReach, y0 = -m * 0.5f, w = size.width + leftReach + m, h = size.height + m;
    renderer.drawSolid(nodeToWorld, zen::Rect(x0 + corner, y0, w - 2 * corner, h), fill);
    renderer.drawSolid(nodeToWorld, zen::Rect(x0, y0 + corner, corner, h - 2 * corner), fill);
    renderer.drawSolid(nodeToWorld, zen::Rect(x0 + w - corner, y0 + corner, corner, h - 2 * corner), fill);
}
