// Geometry both SDL renderers share: design points to frame pixels, where a picture's corners lie in
// its texture, and where each line of laid-out text goes inside a label's box.
#pragma once

#include "engine/geometry.h"
#include "engine/platform.h"

namespace zen::sdl {

/// A point in frame pixels (origin top-left).
struct PixelPoint {
    float x = 0, y = 0;
};

/// A rectangle of whole pixels (origin top-left); empty when w or h is not positive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

/// The corners of `quad` (node space) in frame pixels through `nodeToWorld` and the view, in the order
/// bottom-left, bottom-right, top-right, top-left.
void quadToPixels(const Affine& nodeToWorld, const Rect& quad, PixelPoint out[4]);

/// The texture pixels shown at the quad's corners (same order as quadToPixels) for a picture whose
/// rectangle is `sourcePixels` (origin top-left of the texture); a `rotated` rectangle holds the
/// picture turned 90 degrees clockwise; `flipX` mirrors it inside the quad.
void pictureCorners(const Rect& sourcePixels, bool rotated, bool flipX, PixelPoint out[4]);

/// A rectangle in design points as whole frame pixels, rounded at its edges like ScreenView's
/// conversion.
PixelRect designRectToPixels(const Rect& designRect);

/// Where a picture of one laid-out line goes: its node-space rectangle and the picture's corner pixels
/// (in quadToPixels order).
struct TextLinePlace {
    Rect quad;
    PixelPoint texels[4];
};

/// Places line `index` of `layout`, drawn as a picture of `pictureWidth` x `pictureHeight` pixels at
/// `pointsPerPixel`, inside `box`: aligned per `hAlign`, lines stacked from the top of the block that
/// `vAlign` places in the box, each picture centred on its line's height.
TextLinePlace placeTextLine(const TextLayout& layout, size_t index, int pictureWidth, int pictureHeight,
                            float pointsPerPixel, HAlign hAlign, VAlign vAlign, const Rect& box);

}  // namespace zen::sdl
