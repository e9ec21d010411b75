// Textures and their cache: the size comes from the PNG header, pixels are the renderer's business.
#include "engine/texture.h"

#include <fstream>
#include <string>

#include "engine/file_locator.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/retained_map.h"

namespace zen {

namespace {
// The largest picture side the game draws (its biggest sheets are 2048 pixels): a header asking for
// more is refused before anything decodes it, since decoding costs its whole size in memory and time.
const int kMaxPictureSide = 4096;

// Reads width and height from the IHDR chunk; false when the file is not a PNG.
bool readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return false;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return false;
    auto be32 = [&](int at) {
        return (static_cast<unsigned long>(header[at]) << 24) |
               (static_cast<unsigned long>(header[at + 1]) << 16) |
               (static_cast<unsigned long>(header[at + 2]) << 8) | header[at + 3];
    };
    unsigned long w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
}  // namespace

Texture* Texture::create(const std::string& fullPath, int width, int height, float scale) {
    return createAutoreleased<Texture>(fullPath, width, height, scale);
}

bool Texture::init(const std::string& fullPath, int width, int height, float scale) {
    if (width <= 0 || height <= 0 || scale <= 0) return false;
    path = fullPath;
    pixelWidth = width;
    pixelHeight = height;
    pointScale = scale;
    static uint64_t lastSerial = 0;
    serial = ++lastSerial;
    return true;
}

Texture::~Texture() {
    // Every renderer may hold a picture of it, also one that does not draw now (headless between
    // screenshots).
    for (Renderer* renderer : Renderer::liveRenderers()) renderer->releaseTexture(this);
}

TextureCache& TextureCache::shared() {
    static TextureCache* const cache = new TextureCache();
    return *cache;
}

Texture* TextureCache::load(const std::string& name) {
    if (Texture* known = find(name)) return known;
    std::string path = FileLocator::shared().fullPath(name);
    int width = 0, height = 0;
    if (path.empty() || !readPngSize(path, width, height)) {
        reportMissingAsset(name);
        return nullptr;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        reportMissingAsset(name, std::to_string(width) + " x " + std::to_string(height) +
                                     " pixels: larger than the " + std::to_string(kMaxPictureSide) + " x " +
                                     std::to_string(kMaxPictureSide) + " the game can draw");
        return nullptr;
    }
    // Pictures of the "hd" directory carry two pixels per point.
    float scale = FileLocator::shared().isInSearchDirectory(path) ? 2.0f : 1.0f;
    Texture* texture = Texture::create(path, width, height, scale);
    putRetained(textures, name, texture);
    return texture;
}

Texture* TextureCache::find(const std::string& name) const {
    return findRetained(textures, name);
}

void TextureCache::remove(const std::string& name) {
    eraseRetained(textures, name);
}

void TextureCache::removeAll() {
    clearRetained(textures);
}

}  // namespace zen
