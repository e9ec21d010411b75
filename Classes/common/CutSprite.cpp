// Drawing a sprite through its cut rectangle with the renderer's scissor test.
#include "common/CutSprite.h"

#include "engine/renderer.h"

CutSprite* CutSprite::cutSpriteWithSpriteFrameName(const char* frameName) {
    if (!frameName) return nullptr;
    auto* sprite = new CutSprite();
    if (!sprite->initWithFrameName(frameName)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void CutSprite::setCutArea(zen::Vec2 point, zen::Size size) {
    cutPoint = point;
    cutSize = size;
}

zen::Rect CutSprite::clipRect() const {
    return zen::Rect(cutPoint.x - cutSize.width / 2 - 100, cutPoint.y - cutSize.height / 2,
                     cutSize.width + 200, cutSize.height + 200);
}

void CutSprite::visit(zen::Renderer& renderer, const zen::Affine& parentToWorld) {
    if (!isVisible()) return;
    // The rectangle is in design points; the renderer maps it to pixels with the same scale and
    // offset as everything it draws, so the clip holds at any content scale and window size. It
    // replaces an enclosing clip while this sprite draws (clips do not nest).
    renderer.setScissor(clipRect());
    zen::Sprite::visit(renderer, parentToWorld);
    renderer.clearScissor();
}

void CutSprite::describe(Json::Value& out) const {
    zen::Sprite::describe(out);
    const zen::Rect clip = clipRect();
    Json::Value rect(Json::arrayValue);
    rect.append(clip.minX());
    rect.append(clip.minY());
    rect.append(clip.size.width);
    rect.append(clip.size.height);
    out["clip"] = rect;
}
