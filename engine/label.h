// Text labels drawn with a TTF font; their size comes from the real font's metrics.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/platform.h"

namespace zen {

/// A label. Without a box its content size is the laid-out text's size; with a box (dimensions)
/// the text wraps at the box width and is aligned inside it, and the content size is the box.
/// Anchor starts at the centre. A missing font is reported once; the label then measures as empty.
class Label : public Node {
  public:
    /// An autoreleased label without a box (no wrapping); font size in design points.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize);
    /// An autoreleased label wrapped in and aligned inside a box of design points.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize, Size box,
                         HAlign hAlign, VAlign vAlign = VAlign::TOP);
    /// The plain init() stays callable beside the overloads below.
    using Node::init;
    /// A zero box means no wrapping; the font file is looked up through the file locator.
    bool init(const std::string& text, const std::string& fontFile, float fontSize, Size box, HAlign hAlign,
              VAlign vAlign);

    /// The text (UTF-8) shown; setting it lays the label out again.
    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    /// Font size in design points; relays out only when it changes.
    void setFontSize(float size);
    float getFontSize() const { return fontSize; }
    /// The font file name as given at creation.
    const std::string& getFontFile() const { return fontFile; }
    /// The wrapping box in design points; a zero size fits the box to the text.
    void setDimensions(Size box);
    Size getDimensions() const { return box; }
    /// Alignment of the lines inside the box.
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);
    HAlign getHorizontalAlignment() const { return hAlign; }
    VAlign getVerticalAlignment() const { return vAlign; }
    /// The laid-out lines (for drawing).
    const TextLayout& getLayout() const { return layout; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    void describe(Json::Value& out) const override;

  private:
    void relayout();

    std::string text, fontFile, fontPath;
    float fontSize = 12;
    Size box;
    HAlign hAlign = HAlign::CENTER;
    VAlign vAlign = VAlign::TOP;
    TextLayout layout;
};

}  // namespace zen
