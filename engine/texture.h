// Textures (picture files) and their cache; pixels are loaded by the renderer only when drawn.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/object.h"

namespace zen {

/// A picture file known by its resolved path and pixel size. `pointScale` is pixels per point: 2 for
/// pictures found under the "hd" directory, 1 otherwise. Renderers keep their pictures by getSerial().
class Texture : public Object {
  public:
    /// An autoreleased texture record; no pixels are read here.
    static Texture* create(const std::string& fullPath, int pixelWidth, int pixelHeight, float pointScale);
    /// Records the path, pixel size and pixels per point.
    bool init(const std::string& fullPath, int pixelWidth, int pixelHeight, float pointScale);
    ~Texture() override;

    /// The resolved path of the picture file.
    const std::string& getPath() const { return path; }
    /// Size of the picture file in pixels.
    int getPixelWidth() const { return pixelWidth; }
    int getPixelHeight() const { return pixelHeight; }
    /// Pixels per design point (2 for "hd" pictures, 1 otherwise).
    float getPointScale() const { return pointScale; }
    /// Size in design points.
    Size getContentSize() const { return Size(pixelWidth / pointScale, pixelHeight / pointScale); }
    /// Smooth (linear) or pixel (nearest) filtering when scaled.
    void setSmooth(bool value) { smooth = value; }
    bool isSmooth() const { return smooth; }

    /// A number no other texture of the process has or had: each renderer keeps its picture under it,
    /// so two renderers never take each other's picture and a freed texture's number never returns.
    uint64_t getSerial() const { return serial; }

  private:
    uint64_t serial = 0;
    std::string path;
    int pixelWidth = 0, pixelHeight = 0;
    float pointScale = 1;
    bool smooth = true;
};

/// Textures by resource name ("game/ui.png"). Reads only the PNG header; the renderer loads pixels.
class TextureCache {
  public:
    /// The one texture cache of the program.
    static TextureCache& shared();
    /// The texture of a picture file (looked up through the FileLocator), or null and a
    /// `missing asset: NAME` report when the file does not exist or is not a PNG.
    Texture* load(const std::string& name);
    /// A texture already loaded under the name, or null, without reporting (owned by the cache).
    Texture* find(const std::string& name) const;
    /// Releases the named texture; unknown names are ignored.
    void remove(const std::string& name);
    /// Releases every texture.
    void removeAll();

  private:
    std::map<std::string, Texture*> textures;  // retained
};

}  // namespace zen
