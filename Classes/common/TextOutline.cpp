// The rim behind a label: its text drawn in eight shifted copies under the glyphs.
#include "common/TextOutline.h"

#include <algorithm>
#include <cmath>

#include "engine/file_locator.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

namespace {

// Below the label's own drawing, and a tag no game gives its label's children.
constexpr int kOutlineZ = -100;
constexpr int kOutlineTag = 0x7e11;

}  // namespace

// The relative luminance at which a dark and a white ground give the same contrast ratio is about 0.18.
bool TextOutline::isLight(zen::Color3 c) {
    const auto linear = [](uint8_t channel) {
        const float v = static_cast<float>(channel) / 255.0f;
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b) > 0.179f;
}

TextOutline* TextOutline::attach(zen::Label* label) {
    if (!label) return nullptr;
    if (TextOutline* rim = of(label)) return rim;
    auto* rim = zen::createAutoreleased<TextOutline>();
    rim->fontPath = zen::FileLocator::shared().fullPath(label->getFontFile());
    rim->setColor(isLight(label->getColor()) ? zen::Color3(0, 0, 0) : zen::Color3(255, 255, 255));
    label->addChild(rim, kOutlineZ, kOutlineTag);
    return rim;
}

TextOutline* TextOutline::attach(zen::Label* label, const char* iconFrame) {
    TextOutline* rim = attach(label);
    if (!rim || !iconFrame) return rim;
    if (zen::Sprite* icon = zen::Sprite::createWithFrameName(iconFrame)) {
        icon->setPosition(-icon->getContentSize().width / 2 - 2, label->getContentSize().height / 2);
        label->addChild(icon, kOutlineZ - 1);
    }
    return rim;
}

TextOutline* TextOutline::of(zen::Label* label) {
    return label ? dynamic_cast<TextOutline*>(label->getChildByTag(kOutlineTag)) : nullptr;
}

void TextOutline::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    auto* label = dynamic_cast<zen::Label*>(getParent());
    if (!label || fontPath.empty() || label->getString().empty()) return;
    const zen::Size size = label->getContentSize();
    const zen::Color4 rim(color.r, color.g, color.b, label->getOpacity());
    // Eight directions at the full width, so the glyph's whole edge gets the rim; the width holds on
    // the screen however the label is scaled.
    const float scale = std::max(0.05f, std::hypot(nodeToWorld.a, nodeToWorld.b));
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * 0.785398f;
        zen::Affine shifted = nodeToWorld;
        const float dx = WIDTH * std::cos(angle) / scale, dy = WIDTH * std::sin(angle) / scale;
        shifted.tx += nodeToWorld.a * dx + nodeToWorld.c * dy;
        shifted.ty += nodeToWorld.b * dx + nodeToWorld.d * dy;
        renderer.drawText(fontPath, label->getFontSize(), label->getLayout(), label->getHorizontalAlignment(),
                          label->getVerticalAlignment(), shifted, zen::Rect(0, 0, size.width, size.height),
                          rim);
    }
}
