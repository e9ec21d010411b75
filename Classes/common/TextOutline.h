// A dark (or light) rim drawn behind a label's glyphs, so that a number reads on any art.
#pragma once

#include <string>

#include "engine/node.h"

namespace zen {
class Label;
}

/// A child of a label, drawn before it: the label's text again in the rim colour, shifted round it.
/// It follows the label's text, size and opacity by itself.
class TextOutline : public zen::Node {
  public:
    /// Rim width in design points.
    static constexpr float WIDTH = 1.6f;
    /// Puts a rim behind the label (once; a second call returns the first rim). A light label gets a
    /// near-black rim, a dark one a white rim. Null for a null label.
    static TextOutline* attach(zen::Label* label);
    /// The same, with an icon of that frame just left of the text saying what it counts.
    static TextOutline* attach(zen::Label* label, const char* iconFrame);
    /// The rim of a label, or null.
    static TextOutline* of(zen::Label* label);
    /// Whether a dark ground sets the colour off better than a white one.
    static bool isLight(zen::Color3 colour);

    void draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) override;

  private:
    std::string fontPath;
};
