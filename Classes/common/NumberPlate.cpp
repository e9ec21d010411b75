// The plate under a number: a box with rounded corners made of rows.
#include "common/NumberPlate.h"

#include <algorithm>
#include <cmath>

#include "common/TextOutline.h"
#include "engine/renderer.h"

namespace {

constexpr int kPlateZ = -200;
constexpr int kPlateTag = 0x7e12;

}  // namespace

NumberPlate* NumberPlate::attach(zen::Node* label) {
    if (!label) return nullptr;
    if (auto* plate = dynamic_cast<NumberPlate*>(label->getChildByTag(kPlateTag))) return plate;
    auto* plate = zen::createAutoreleased<NumberPlate>();
    plate->setColor(zen::Color3(12, 8, 16));
    // Opaque: the rows of its corners must not show where they meet.
    plate->setOpacity(255);
    label->addChild(plate, kPlateZ, kPlateTag);
    return plate;
}

NumberPlate* NumberPlate::of(const zen::Node* label) {
    return label ? dynamic_cast<NumberPlate*>(label->getChildByTag(kPlateTag)) : nullptr;
}

bool NumberPlate::isShowing() const {
    const zen::Node* label = getParent();
    return label && isVisible() && (!onlyUnderLight || TextOutline::isLight(label->getColor()));
}

void NumberPlate::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    const zen::Node* label = getParent();
    if (!label || !isShowing()) return;
    const zen::Size size = label->getContentSize();
    if (size.width <= 0) return;
    const float m = MARGIN, radius = 6.0f;
    const zen::Color4 fill(color.r, color.g, color.b,
                           static_cast<uint8_t>(opacity * label->getOpacity() / 255));
    const float x0 = -leftReach, y0 = -m * 0.5f, w = size.width + leftReach + m, h = size.height + m;
    // The middle at full width, then thin rows above and below it that draw in to round the corners.
    renderer.drawSolid(nodeToWorld, zen::Rect(x0, y0 + radius, w, h - 2 * radius), fill);
    constexpr int kRows = 6;
    const float row = radius / kRows;
    for (int k = 0; k < kRows; ++k) {
        const float dy = (static_cast<float>(k) + 0.5f) * row;
        const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        const float below = y0 + radius - static_cast<float>(k + 1) * row;
        const float above = y0 + h - radius + static_cast<float>(k) * row;
        renderer.drawSolid(nodeToWorld, zen::Rect(x0 + inset, below, w - 2 * inset, row + 0.25f), fill);
        renderer.drawSolid(nodeToWorld, zen::Rect(x0 + inset, above - 0.25f, w - 2 * inset, row + 0.25f),
                           fill);
    }
}
