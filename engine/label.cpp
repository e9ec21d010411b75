// Text labels: measured by the platform with the real font, drawn by the renderer.
#include "engine/label.h"

#include "engine/file_locator.h"
#include "engine/renderer.h"

namespace zen {

// Turns a string, a font file name and a size into laid-out lines and a content size, then hands
// them to the renderer. init() looks the font path up once, and relayout() measures again when a
// setter changes the text, the font size or the box. draw() reuses that stored layout, so no
// measuring happens while drawing.
Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return createAutoreleased<Label>(text, fontFile, fontSize, Size(), HAlign::CENTER, VAlign::TOP);
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize, Size box,
                     HAlign hAlign, VAlign vAlign) {
    return createAutoreleased<Label>(text, fontFile, fontSize, box, hAlign, vAlign);
}

bool Label::init(const std::string& value, const std::string& font, float size, Size dimensions,
                 HAlign horizontal, VAlign vertical) {
    if (!Node::init()) return false;
    anchorPoint = Vec2(0.5f, 0.5f);
    text = value;
    fontFile = font;
    fontSize = size;
    box = dimensions;
    hAlign = horizontal;
    vAlign = vertical;
    fontPath = FileLocator::shared().fullPath(fontFile);
    // The label still exists without its font: it measures as empty and draws nothing.
    if (fontPath.empty()) reportMissingAsset(fontFile);
    relayout();
    return true;
}

void Label::setString(const std::string& value) {
    // An unchanged string skips the platform's layout work, so a caller may set the same text each
    // frame cheaply.
    if (value == text) return;
    text = value;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize) return;
    fontSize = size;
    relayout();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == box) return;
    box = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(HAlign align) {
    // No relayout: alignment changes neither the line breaks nor the size, and draw() passes the
    // current value to the renderer.
    hAlign = align;
}

void Label::setVerticalAlignment(VAlign align) {
    vAlign = align;
}

void Label::relayout() {
    Platform* host = platform();
    if (fontPath.empty() || !host) {
        layout = TextLayout();
        // Lets a reader of the layout tell a missing font from a missing platform, as both leave
        // the layout empty.
        layout.fontFound = !fontPath.empty();
    } else {
        // A box width of 0 or less is passed as 0, which asks for no wrapping.
        layout = host->layoutText(fontPath, fontSize, text, box.width > 0 ? box.width : 0);
    }
    // A box fixes the size; a box with height 0 keeps its width and takes the text's height.
    if (box.width > 0)
        setContentSize(Size(box.width, box.height > 0 ? box.height : layout.size.height));
    else
        setContentSize(layout.size);
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (fontPath.empty() || text.empty()) return;
    // The rectangle starts at (0, 0) because nodeToWorld already includes the anchor offset. With
    // a box of 200 x 0 and text 36 high it is 200 x 36.
    renderer.drawText(fontPath, fontSize, layout, hAlign, vAlign, nodeToWorld,
                      Rect(0, 0, contentSize.width, contentSize.height),
                      Color4(color.r, color.g, color.b, opacity));
}

void Label::describe(Json::Value& out) const {
    Node::describe(out);
    out["text"] = text;
    out["fontSize"] = fontSize;
}

}  // namespace zen
