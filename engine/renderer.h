// What the core asks of a drawing backend. Coordinates are design points (origin bottom-left); the
// backend maps them to pixels with the view's scale and offset.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/platform.h"

namespace zen {

class Texture;

/// A drawing backend. Transforms map node space to design points.
class Renderer {
  public:
    Renderer() { live().push_back(this); }
    virtual ~Renderer() {
        std::vector<Renderer*>& all = live();
        all.erase(std::find(all.begin(), all.end(), this));
    }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    /// Every renderer alive now, in the order they were made (a texture that goes is released by each).
    static const std::vector<Renderer*>& liveRenderers() { return live(); }
    /// Starts a frame cleared to `clear`.
    virtual void beginFrame(Color4 clear) = 0;
    /// Finishes the frame started by beginFrame and shows it.
    virtual void endFrame() = 0;
    /// Draws `sourcePixels` of the texture (origin top-left of the picture; `rotated` sheet frames are
    /// stored turned 90 degrees clockwise) onto `quad` in node space, tinted by `tint` (alpha = opacity).
    /// `flipX` mirrors the picture inside the quad.
    virtual void drawTexture(Texture* texture, const Rect& sourcePixels, bool rotated,
                             const Affine& transform, const Rect& quad, Color4 tint, bool flipX) = 0;
    /// Fills `quad` in node space with a colour.
    virtual void drawSolid(const Affine& transform, const Rect& quad, Color4 color) = 0;
    /// Draws laid-out text; `box` is the label's content rectangle in node space and the lines are
    /// aligned inside it.
    virtual void drawText(const std::string& fontPath, float fontSize, const TextLayout& layout,
                          HAlign hAlign, VAlign vAlign, const Affine& transform, const Rect& box,
                          Color4 color) = 0;
    /// Restricts drawing to a rectangle given in design points (replacing any earlier one).
    virtual void setScissor(const Rect& designPoints) = 0;
    /// Draws over the whole frame again.
    virtual void clearScissor() = 0;
    /// Sends the following draws to an offscreen canvas the size of the frame (for transitions).
    virtual void beginOffscreen() = 0;
    /// Back to the frame; the canvas keeps its picture until the next beginOffscreen.
    virtual void endOffscreen() = 0;
    /// Copies the part of the canvas under `designRect` onto the frame at the same place.
    virtual void compositeOffscreen(const Rect& designRect, uint8_t opacity) = 0;
    /// Frees what this renderer keeps for a texture (nothing when it keeps nothing).
    virtual void releaseTexture(Texture* texture) = 0;

  private:
    static std::vector<Renderer*>& live() {
        static auto* const renderers = new std::vector<Renderer*>();
        return *renderers;
    }
};

}  // namespace zen
