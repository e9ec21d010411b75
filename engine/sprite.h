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
    static Sprite* create();
    /// From a picture file (resource name, e.g. "bg/menu_bg.png").
    static Sprite* createWithFile(const std::string& fileName);
    /// From a frame of a loaded sheet (e.g. "menu/start_01.png").
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithFrameName(const std::string& frameName);
    bool initWithFrame(SpriteFrame* frame);
    ~Sprite() override;

    /// Shows another frame; the content size follows it.
    virtual void setDisplayFrame(SpriteFrame* frame);
    /// Shows the named frame; a missing name is reported and the display stays.
    void setDisplayFrameName(const std::string& frameName);
    SpriteFrame* getDisplayFrame() const { return frame; }
    bool isFrameDisplayed(SpriteFrame* other) const { return frame == other; }
    /// The frame's rectangle in points (the sprite's image rectangle, as hit tests use).
    Rect getTextureRect() const;
    /// Smooth or pixel filtering of the sprite's texture.
    void setSmooth(bool smooth);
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
