// Named rectangles of sprite sheets, and the cache that loads sheets from property lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

namespace zen {

class Texture;

/// A rectangle of a texture. `pixelRect` is in texture pixels (origin top-left of the picture);
/// the size in points is pixels / the texture's point scale. A trimmed frame has an offset (points,
/// y up) of its rectangle's centre from the untrimmed picture's centre and an original size.
class SpriteFrame : public Object {
  public:
    /// An autoreleased frame that retains the texture; rectangle in texture pixels.
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, bool rotated, Vec2 offsetPoints,
                               Size originalSizePoints);
    /// Fails for a null texture.
    bool init(Texture* texture, const Rect& pixelRect, bool rotated, Vec2 offsetPoints,
              Size originalSizePoints);
    ~SpriteFrame() override;

    /// The texture the frame cuts from (owned by the frame).
    Texture* getTexture() const { return texture; }
    /// The rectangle in texture pixels, origin top-left.
    const Rect& getPixelRect() const { return pixelRect; }
    /// True when the sheet stores the rectangle turned 90 degrees clockwise.
    bool isRotated() const { return rotated; }
    /// Drawn rectangle size in points (before un-trimming).
    Size getRectSize() const;
    /// Centre offset of the trimmed rectangle, points, y up.
    Vec2 getOffset() const { return offset; }
    /// The untrimmed size in points: a sprite showing this frame has this content size.
    Size getOriginalSize() const { return originalSize; }
    /// The name under which the cache holds it ("" when made directly).
    const std::string& getName() const { return name; }
    /// Set by the cache when it adds the frame.
    void setName(const std::string& value) { name = value; }

  private:
    Texture* texture = nullptr;  // retained
    Rect pixelRect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::string name;
};

/// Frames by name from loaded sheets. A sheet is a property list with "texture", "scale" and "frames".
class FrameCache {
  public:
    /// The one frame cache of the program.
    static FrameCache& shared();
    /// Loads every frame of the sheet (resource name, e.g. "game/ui.plist"); a missing or damaged
    /// sheet is reported as a missing asset and adds nothing. Loading a sheet twice is harmless. A
    /// sheet on its way (FileLocator::isOnItsWay: a page brings it in the background) is loaded at the
    /// first look-up of a frame not held after it has come.
    void loadSheet(const std::string& plistName);
    /// Drops the frames that sheet added.
    void unloadSheet(const std::string& plistName);
    /// Stores the frame under the name (retained), replacing one of the same name.
    void addFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or null and a `missing asset: NAME` report.
    SpriteFrame* getFrame(const std::string& name);
    /// The frame or null, without reporting (for optional frames).
    SpriteFrame* findFrame(const std::string& name);
    /// Whether loadSheet has read this sheet and it is not unloaded.
    bool isSheetLoaded(const std::string& plistName) const;
    /// Releases every frame and forgets every sheet.
    void removeAll();
    /// Number of frames held.
    size_t frameCount() const { return frames.size(); }

  private:
    /// Loads the sheets asked for on their way that have come since.
    void loadSheetsThatCame();

    std::map<std::string, SpriteFrame*> frames;  // retained
    std::map<std::string, std::vector<std::string>> framesOfSheet;
    std::vector<std::string> sheetsOnTheirWay;
};

}  // namespace zen
