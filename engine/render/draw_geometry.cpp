// Shared drawing geometry of the SDL renderers.
#include "engine/render/draw_geometry.h"

#include <cmath>
#include <utility>

#include "engine/director.h"

namespace zen::sdl {

// Converts between the engine's y-up points and the y-down pixels of screen and texture.
// quadToPixels(), pictureCorners() and the pixel corners from placeTextLine() share one order,
// bottom-left, bottom-right, top-right, top-left, so entry i of a quad belongs to entry i of its
// picture; a change of order in one must be made in all. Scale and design height come from the
// shared ScreenView.
void quadToPixels(const Affine& nodeToWorld, const Rect& quad, PixelPoint out[4]) {
    const ScreenView& view = ScreenView::shared();
    const float sx = view.getScaleX(), sy = view.getScaleY(), height = view.getDesignResolution().height;
    const Vec2 corners[4] = {{quad.minX(), quad.minY()},
                             {quad.maxX(), quad.minY()},
                             {quad.maxX(), quad.maxY()},
                             {quad.minX(), quad.maxY()}};
    for (int i = 0; i < 4; ++i) {
        Vec2 world = nodeToWorld.apply(corners[i]);
        // With a design height of 320 and both scales 2, world (10, 20) becomes pixel (20, 600).
        out[i] = {world.x * sx, (height - world.y) * sy};
    }
}

void pictureCorners(const Rect& sourcePixels, bool rotated, bool flipX, PixelPoint out[4]) {
    const float x = sourcePixels.minX(), y = sourcePixels.minY();
    const float w = sourcePixels.size.width, h = sourcePixels.size.height;
    // The upright picture's top-left, top-right, bottom-left and bottom-right in the texture. A rotated
    // rectangle is given as stored: the picture's top edge runs down the rectangle's right side.
    PixelPoint topLeft{x, y}, topRight{x + w, y}, bottomLeft{x, y + h}, bottomRight{x + w, y + h};
    if (rotated) {
        topLeft = {x + w, y};
        topRight = {x + w, y + h};
        bottomRight = {x, y + h};
        bottomLeft = {x, y};
    }
    // The swap comes after the rotated case because it exchanges corners of the upright picture,
    // so it mirrors left and right however the picture is stored.
    if (flipX) {
        std::swap(topLeft, topRight);
        std::swap(bottomLeft, bottomRight);
    }
    out[0] = bottomLeft;
    out[1] = bottomRight;
    out[2] = topRight;
    out[3] = topLeft;
}

PixelRect designRectToPixels(const Rect& designRect) {
    Rect pixels = ScreenView::shared().designToPixels(designRect);
    // Edges are rounded, not the size, so rectangles sharing an edge still meet: edges at 10.4 and
    // 20.6 become 10 and 21, a width of 11.
    int x0 = static_cast<int>(std::lround(pixels.minX())), y0 = static_cast<int>(std::lround(pixels.minY()));
    int x1 = static_cast<int>(std::lround(pixels.maxX())), y1 = static_cast<int>(std::lround(pixels.maxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

TextLinePlace placeTextLine(const TextLayout& layout, size_t index, int pictureWidth, int pictureHeight,
                            float pointsPerPixel, HAlign hAlign, VAlign vAlign, const Rect& box) {
    const float w = static_cast<float>(pictureWidth), h = static_cast<float>(pictureHeight);
    const Size size(w * pointsPerPixel, h * pointsPerPixel);
    const float blockHeight = layout.lines.size() * layout.lineHeight;
    // Top of the whole block, y up: three lines of 20 centred in a box from 0 to 100 start at 80.
    const float top = vAlign == VAlign::TOP      ? box.maxY()
                      : vAlign == VAlign::BOTTOM ? box.minY() + blockHeight
                                                 : box.midY() + blockHeight / 2;
    const float lineTop = top - index * layout.lineHeight;
    // A centred line is centred on its visible text: its indentation hangs out to the left.
    const float indent = index < layout.lines.size() ? layout.lines[index].indent : 0;
    // Centred at 100, a picture 60 wide with indent 10 starts at 65, so its visible text spans 75
    // to 125.
    const float left = hAlign == HAlign::LEFT    ? box.minX()
                       : hAlign == HAlign::RIGHT ? box.maxX() - size.width
                                                 : box.midX() - (size.width + indent) / 2;
    // Centres the picture in its line: a height of 16 in a line of 20 leaves 2 above and below.
    const float bottom = lineTop - (layout.lineHeight + size.height) / 2;
    return {Rect(left, bottom, size.width, size.height), {{0, h}, {w, h}, {w, 0}, {0, 0}}};
}

}  // namespace zen::sdl
