// A dark rim round a sprite's picture, so a character stays readable over the ones behind it.
#pragma once

#include "engine/node.h"

namespace zen {
class Sprite;
}

/// A child of a sprite, drawn before it: the sprite's current frame in a dark tint, shifted round it.
/// It is no sprite itself, so the bots, which look at sprites only, never see it.
class SpriteOutline : public zen::Node {
  public:
    /// Rim width in design points.
    static constexpr float WIDTH = 1.5f;
    /// Puts a rim behind the sprite (once). Null for a null sprite.
    static SpriteOutline* attach(zen::Sprite* sprite);

    void draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) override;
};
