// A sprite drawn through a scissor rectangle so that nothing below the lower edge of its cut area
// shows (the pop-up characters rising out of their holes).
#pragma once

#include "engine/sprite.h"

class CutSprite : public zen::Sprite {
  public:
    /// A clipping sprite showing the named frame, its cut area zero; null when the frame is missing.
    static CutSprite* cutSpriteWithSpriteFrameName(const char* frameName);

    /// Centre (in the parent's space, which is the screen in design points) and size of the cut area.
    void setCutArea(zen::Vec2 point, zen::Size size);
    zen::Vec2 getCutPoint() const { return cutPoint; }
    zen::Size getCutSize() const { return cutSize; }
    /// The rectangle (design points) drawing is clipped to: the cut area's lower edge, 100 points
    /// wider on both sides and 200 points higher.
    zen::Rect clipRect() const;

    void visit(zen::Renderer& renderer, const zen::Affine& parentToWorld) override;
    void describe(Json::Value& out) const override;

  private:
    zen::Vec2 cutPoint;
    zen::Size cutSize;
};
