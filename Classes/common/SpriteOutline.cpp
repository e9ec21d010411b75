// The rim: the parent's frame drawn in eight shifted copies in one flat dark tint.
#include "common/SpriteOutline.h"

#include <cmath>

#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace {

constexpr int kOutlineZ = -100;
constexpr int kOutlineTag = 0x7e13;

}  // namespace

SpriteOutline* SpriteOutline::attach(zen::Sprite* sprite) {
    if (!sprite) return nullptr;
    if (auto* rim = dynamic_cast<SpriteOutline*>(sprite->getChildByTag(kOutlineTag))) return rim;
    auto* rim = zen::createAutoreleased<SpriteOutline>();
    // A flat tint multiplies every colour of the picture: black with a little blue stays dark on any art.
    rim->setColor(zen::Color3(0, 0, 24));
    sprite->addChild(rim, kOutlineZ, kOutlineTag);
    return rim;
}

void SpriteOutline::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    auto* sprite = dynamic_cast<zen::Sprite*>(getParent());
    if (!sprite || !sprite->getDisplayFrame()) return;
    zen::SpriteFrame* frame = sprite->getDisplayFrame();
    // The same placement of the trimmed picture as the sprite's own drawing.
    const zen::Size size = frame->getRectSize();
    const zen::Vec2 offset = frame->getOffset();
    const zen::Size content = sprite->getContentSize();
    float x = content.width / 2 + offset.x - size.width / 2;
    const float y = content.height / 2 + offset.y - size.height / 2;
    if (sprite->isFlipX()) x = content.width - x - size.width;
    const zen::Color4 tint(color.r, color.g, color.b, sprite->getOpacity());
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * 0.785398f;
        const float dx = WIDTH * std::cos(angle), dy = WIDTH * std::sin(angle);
        zen::Affine shifted = nodeToWorld;
        shifted.tx += nodeToWorld.a * dx + nodeToWorld.c * dy;
        shifted.ty += nodeToWorld.b * dx + nodeToWorld.d * dy;
        renderer.drawTexture(frame->getTexture(), frame->getPixelRect(), frame->isRotated(), shifted,
                             zen::Rect(x, y, size.width, size.height), tint, sprite->isFlipX());
    }
}
