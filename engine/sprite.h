// Sprites: a picture file or a named sprite frame, drawn centred on their anchor by default.
#pragma once

#include <string>

#include "engine/node.h"

namespace zen {

class SpriteFrame;
class Texture;

/// A textured rectangle. Its content size is its frame's untrimmed size in points; its anchor starts at
/// the centre. Made from a missing frame or file it reports the asset and yields null.
class Sprite : public Node {
  public:
    /// An autoreleased sprite with no picture and no size.
    static Sprite* create();
    /// From a picture file (resource name, e.g. "bg/menu_bg.png").
    static Sprite* createWithFile(const std::string& fileName);
    /// From a frame of a loaded sheet (e.g. "menu/start_01.png").
    static Sprite* createWithFrameName(const std::string& frameName);
    /// An autoreleased sprite showing the frame (retained); null for a null frame.
    static Sprite* createWithFrame(SpriteFrame* frame);
    bool init() override;
    /// Shows a whole picture file; a missing one is reported and init fails.
    bool initWithFile(const std::string& fileName);
    /// Shows a frame of a loaded sheet; a missing one is reported and init fails.
    bool initWithFrameName(const std::string& frameName);
    /// Shows the frame and takes its original size as content size.
    bool initWithFrame(SpriteFrame* frame);
    ~Sprite() override;

    /// Shows another frame; the content size follows it.
    virtual void setDisplayFrame(SpriteFrame* frame);
    /// Shows the named frame; a missing name is reported and the display stays.
    void setDisplayFrameName(const std::string& frameName);
    /// The frame shown now, or null (owned by the sprite).
    SpriteFrame* getDisplayFrame() const { return frame; }
    /// Whether the sprite shows exactly this frame object.
    bool isFrameDisplayed(SpriteFrame* other) const { return frame == other; }
    /// The frame's rectangle in points (the sprite's image rectangle, as hit tests use).
    Rect getTextureRect() const;
    /// Smooth or pixel filtering of the sprite's texture.
    void setSmooth(bool smooth);
    /// The texture of the shown frame, or null (owned by the frame).
    Texture* getTexture() const;
    /// Name of the frame shown ("" when made from a file).
    const std::string& getFrameName() const { return frameName; }
    /// Picture file shown ("" when made from a frame).
    const std::string& getFileName() const { return fileName; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    void describe(Json::Value& out) const override;

  protected:
    SpriteFrame* frame = nullptr;  // retained
    std::string frameName, fileName;
};

}  // namespace zen
