// The software renderer: design geometry to pixels, pictures premultiplied once, drawing in raster.cpp.
#include "engine/render/software_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <unordered_set>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/render/picture_source.h"
#include "engine/render/png_file.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace zen::sdl {

namespace {

// Notes the textures a frame draws and draws nothing.
class TextureCollector : public Renderer {
  public:
    void beginFrame(Color4) override {}
    void endFrame() override {}
    void drawTexture(Texture* texture, const Rect&, bool, const Affine&, const Rect&, Color4 tint,
                     bool) override {
        if (texture && tint.a > 0) textures.push_back(texture);
    }
    void drawSolid(const Affine&, const Rect&, Color4) override {}
    void drawText(const std::string&, float, const TextLayout&, HAlign, VAlign, const Affine&, const Rect&,
                  Color4) override {}
    void setScissor(const Rect&) override {}
    void clearScissor() override {}
    void beginOffscreen() override {}
    void endOffscreen() override {}
    void compositeOffscreen(const Rect&, uint8_t) override {}
    void releaseTexture(Texture*) override {}
    std::vector<Texture*> textures;
};

// A picture file decoded and premultiplied; empty when it does not decode. PNG files (all of the
// game's) are read by libpng straight into the picture; other formats go through SDL_image.
RasterPicture decodePicture(const std::string& path) {
    RasterPicture picture;
    if (readPremultipliedPng(path, picture)) return picture;
    if (SDL_Surface* decoded = IMG_Load(path.c_str())) {
        picture = premultipliedPicture(decoded);
        SDL_FreeSurface(decoded);
    }
    return picture;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) : texts(kTextPictureLimit, [](RasterPicture&) {}) {
#if defined(__GLIBC__)
    // Decoded files are megabytes each and freed right after premultiplying: mapped from the system
    // and given back at once, where glibc would otherwise raise its threshold and keep them.
    static const int fixedThreshold =
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(PixelAllocator<uint32_t>::kMappedBytes));
    (void)fixedThreshold;
#endif
    resize(width, height);
}

std::unique_ptr<SdlRenderer> SoftwareRenderer::createForWindow(SDL_Window* window) {
    // The system's own framebuffer: SDL would otherwise show the surface through OpenGL, which here
    // is drawn by the CPU too.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    auto renderer = std::make_unique<SoftwareRenderer>(std::max(1, w), std::max(1, h));
    renderer->window = window;
    return renderer;
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::resize(int width, int height) {
    framePixels.assign(static_cast<size_t>(width) * height, 0xff000000u);
    frame = {framePixels.data(), width, height, width};
    canvasPixels.clear();
    canvas = {};
}

void SoftwareRenderer::beginFrame(Color4 clear) {
    if (window) followWindow();
    drawingOffscreen = false;
    if (nextFrame()) decodeAhead();
    clearScissor();
    clearColor = 0xff000000u | uint32_t(clear.r) << 16 | uint32_t(clear.g) << 8 | clear.b;
    rowsOwed.assign(static_cast<size_t>(frame.height), 1);
    owedRows = frame.height;
}

void SoftwareRenderer::followWindow() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Drawn straight into the window's surface when it holds our pixel layout at the window's size:
    // showing the frame is then one copy by the system, not a blit of ours before it.
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    const bool direct = shown && shown->w == w && shown->h == h && shown->pitch % 4 == 0 &&
                        !SDL_MUSTLOCK(shown) && shown->format->BytesPerPixel == 4 &&
                        shown->format->Rmask == 0x00ff0000u && shown->format->Gmask == 0x0000ff00u &&
                        shown->format->Bmask == 0x000000ffu;
    if (direct) {
        if (!framePixels.empty()) std::vector<uint32_t>().swap(framePixels);
        frame = {static_cast<uint32_t*>(shown->pixels), w, h, shown->pitch / 4};
        drawsOnWindow = true;
        return;
    }
    if (drawsOnWindow) {
        // Back to pixels of our own: the surface's may go with it.
        drawsOnWindow = false;
        resize(std::max(1, w), std::max(1, h));
    }
    if (w > 0 && h > 0 && (w != frame.width || h != frame.height)) resize(w, h);
}

void SoftwareRenderer::settleClear(int first, int end) {
    if (owedRows == 0) return;
    first = std::max(first, 0), end = std::min(end, frame.height);
    for (int y = first; y < end; ++y) {
        if (!rowsOwed[y]) continue;
        rowsOwed[y] = 0;
        --owedRows;
        uint32_t* row = frame.pixels + static_cast<size_t>(y) * frame.stride;
        std::fill(row, row + frame.width, clearColor);
    }
}

void SoftwareRenderer::prepareRows(const PixelPoint corners[4], bool opaque, int& coveredFirst,
                                   int& coveredEnd) {
    coveredFirst = coveredEnd = 0;
    if (owedRows == 0) return;
    float top = corners[0].y, bottom = corners[0].y, left = corners[0].x, right = corners[0].x;
    for (int i = 1; i < 4; ++i) {
        top = std::min(top, corners[i].y), bottom = std::max(bottom, corners[i].y);
        left = std::min(left, corners[i].x), right = std::max(right, corners[i].x);
    }
    if (!(top < 1e7f && bottom > -1e7f)) {
        settleClear();
        return;
    }
    const PixelRect area = clip();
    const int touchedFirst = std::max(area.y, static_cast<int>(std::floor(top))),
              touchedEnd = std::min(area.y + area.h, static_cast<int>(std::floor(bottom)) + 1);
    // An upright quad over the clip's whole width fills every row whose centre it holds (with a
    // margin against rounding; a row in the margin is simply cleared first).
    const bool upright = corners[0].x == corners[3].x && corners[1].x == corners[2].x &&
                         corners[0].y == corners[1].y && corners[2].y == corners[3].y;
    if (opaque && upright && area.x == 0 && area.w == frame.width && left < 0.5f - 1e-3f &&
        right > frame.width - 0.5f + 1e-3f) {
        coveredFirst = std::max(touchedFirst, static_cast<int>(std::floor(top - 0.5f + 1e-3f)) + 1);
        coveredEnd =
            std::max(coveredFirst, std::min(touchedEnd, static_cast<int>(std::ceil(bottom - 0.5f - 1e-3f))));
    } else {
        coveredFirst = coveredEnd = touchedFirst;
    }
    settleClear(touchedFirst, coveredFirst);
    settleClear(coveredEnd, touchedEnd);
}

bool SoftwareRenderer::samplesOpaqueRows(const RasterPicture& picture, const PixelPoint corners[4],
                                         const PixelPoint texels[4], int y) {
    // Only for pictures upright in the quad: their texel row follows the frame row alone.
    if (texels[0].x != texels[3].x || texels[1].x != texels[2].x || corners[0].y == corners[3].y)
        return false;
    const float v =
        texels[3].y + (y + 0.5f - corners[3].y) * (texels[0].y - texels[3].y) / (corners[0].y - corners[3].y);
    // The rows a sample may read, near or smooth, held inside the texels' rectangle as drawing holds them.
    const float low = std::min(texels[0].y, texels[3].y), high = std::max(texels[0].y, texels[3].y);
    const int minRow = std::max(0, static_cast<int>(std::floor(low + 0.01f)));
    const int endRow = std::min(picture.height, static_cast<int>(std::ceil(high - 0.01f)));
    if (minRow >= endRow) return false;
    const int first = std::clamp(static_cast<int>(std::floor(v - 0.5f)), minRow, endRow - 1);
    const int last = std::clamp(static_cast<int>(std::floor(v + 0.5f)), minRow, endRow - 1);
    for (int row = first; row <= last; ++row)
        if (!picture.opaqueRows[row]) return false;
    return true;
}

void SoftwareRenderer::endFrame() {
    drawingOffscreen = false;
    settleClear();
    writePendingCapture();
    if (!window) return;
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) return;
    if (drawsOnWindow) {
        // A surface made anew since beginFrame (the window changed size) holds no frame yet.
        if (shown->pixels == frame.pixels) SDL_UpdateWindowSurface(window);
        return;
    }
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels, frame.width, frame.height, 32,
                                                             frame.stride * 4, SDL_PIXELFORMAT_RGB888);
    if (pixels) {
        SDL_BlitSurface(pixels, nullptr, shown, nullptr);
        SDL_FreeSurface(pixels);
    }
    SDL_UpdateWindowSurface(window);
}

int SoftwareRenderer::outputWidth() const {
    int w = frame.width, h = frame.height;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return w;
}

int SoftwareRenderer::outputHeight() const {
    int w = frame.width, h = frame.height;
    if (window) SDL_GetWindowSize(window, &w, &h);
    return h;
}

bool SoftwareRenderer::savePng(const std::string& path) {
    settleClear();
    // Saved without alpha: a screenshot shows the frame as the screen would.
    std::string error;
    const bool ok = writeRgbPng(path, frame.pixels, frame.width, frame.height, frame.stride * 4,
                                PngRowFormat::XRGB32, error);
    if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), error.c_str());
    return ok;
}

Color4 SoftwareRenderer::readPixel(int x, int y) {
    settleClear();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return Color4(0, 0, 0, 0);
    const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.stride + x];
    return Color4(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255);
}

const RasterPicture* SoftwareRenderer::pictureOf(Texture* texture) {
    auto it = pictures.find(texture->getSerial());
    if (it == pictures.end()) {
        RasterPicture picture = decodePicture(texture->getPath());
        if (picture.pixels.empty()) {
            // The file passed the cache's header check but does not decode: missing, once, not retried.
            reportMissingAsset(texture->getPath());
        }
        it = pictures.emplace(texture->getSerial(), KeptPicture{std::move(picture), 0}).first;
    }
    it->second.lastUsed = frameNumber();
    return it->second.picture.pixels.empty() ? nullptr : &it->second.picture;
}

void SoftwareRenderer::decodeAhead() {
    Scene* scene = Director::shared().getRunningScene();
    if (!scene) return;
    TextureCollector collector;
    scene->visit(collector, Affine::identity());
    std::unordered_set<uint64_t> seen;
    for (Texture* texture : collector.textures) seen.insert(texture->getSerial());
    // What the scenes that left drew goes before the new scene's pictures come, not a frame later.
    if (releasesUnseenPictures())
        for (auto it = pictures.begin(); it != pictures.end();)
            it = seen.count(it->first) ? std::next(it) : pictures.erase(it);
    std::vector<Texture*> wanted;
    for (Texture* texture : collector.textures)
        if (!pictures.count(texture->getSerial()) && seen.erase(texture->getSerial()))
            wanted.push_back(texture);
    if (wanted.size() < 2) return;  // one picture decodes as fast where it is drawn
    std::vector<RasterPicture> decoded(wanted.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < wanted.size();) decoded[i] = decodePicture(wanted[i]->getPath());
    };
    const size_t helpers =
        std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), wanted.size()) - 1;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&work] {
            work();
            SDL_TLSCleanup();  // SDL keeps an error message per thread that set one
        });
    work();
    for (std::thread& thread : threads) thread.join();
    // A file that did not decode is left to the draw, which reports it.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (!decoded[i].pixels.empty())
            pictures.emplace(wanted[i]->getSerial(), KeptPicture{std::move(decoded[i]), frameNumber()});
}

void SoftwareRenderer::forgetPicture(uint64_t serial) {
    pictures.erase(serial);
}

void SoftwareRenderer::forgetPicturesUnusedSince(uint64_t firstFrame) {
    for (auto it = pictures.begin(); it != pictures.end();)
        it = it->second.lastUsed < firstFrame ? pictures.erase(it) : std::next(it);
}

PixelRect SoftwareRenderer::clip() const {
    const Raster& current = drawingOffscreen ? canvas : frame;
    const PixelRect whole{0, 0, current.width, current.height};
    return scissorOn ? intersect(scissor, whole) : whole;
}

void SoftwareRenderer::drawTexture(Texture* texture, const Rect& sourcePixels, bool rotated,
                                   const Affine& transform, const Rect& quad, Color4 tint, bool flipX) {
    if (!texture || tint.a == 0) return;
    const RasterPicture* picture = pictureOf(texture);
    if (!picture) return;
    PixelPoint corners[4], texels[4];
    quadToPixels(transform, quad, corners);
    pictureCorners(sourcePixels, rotated, flipX, texels);
    if (drawingOffscreen) {
        drawPictureQuad(canvas, *picture, corners, texels, tint, texture->isSmooth(), clip());
        return;
    }
    int coveredFirst, coveredEnd;
    const bool rowsCanFill = picture->opaque || !picture->opaqueRows.empty();
    prepareRows(corners, rowsCanFill && tint.a == 255, coveredFirst, coveredEnd);
    // The rows it covers owed their clear until now; if nothing is drawn after all (texels outside
    // the picture) they get it. A picture opaque only in some rows covers the frame rows that sample
    // only those.
    std::vector<int> owedHere;
    for (int y = coveredFirst; y < coveredEnd; ++y) {
        if (!rowsOwed[y]) continue;
        if (!picture->opaque && !samplesOpaqueRows(*picture, corners, texels, y)) {
            settleClear(y, y + 1);
            continue;
        }
        owedHere.push_back(y), rowsOwed[y] = 0, --owedRows;
    }
    if (!drawPictureQuad(frame, *picture, corners, texels, tint, texture->isSmooth(), clip())) {
        for (int y : owedHere) rowsOwed[y] = 1, ++owedRows;
        for (int y : owedHere) settleClear(y, y + 1);
    }
}

void SoftwareRenderer::drawSolid(const Affine& transform, const Rect& quad, Color4 color) {
    PixelPoint corners[4];
    quadToPixels(transform, quad, corners);
    if (!drawingOffscreen) {
        int coveredFirst, coveredEnd;
        prepareRows(corners, color.a == 255, coveredFirst, coveredEnd);
        // An opaque fill of an upright quad writes every pixel of the rows it covers.
        for (int y = coveredFirst; y < coveredEnd; ++y)
            if (rowsOwed[y]) rowsOwed[y] = 0, --owedRows;
    }
    fillQuad(target(), corners, color, clip());
}

const RasterPicture* SoftwareRenderer::textPicture(const std::string& fontPath, int pixelSize,
                                                   const std::string& text, Color4 color) {
    TextKey key = textKey(fontPath, pixelSize, text, color);
    if (const RasterPicture* known = texts.find(key)) return known;
    SDL_Surface* glyphs = renderTextLine(fontPath, pixelSize, text, color);
    if (!glyphs) return nullptr;
    RasterPicture picture = premultiplied(glyphs, false);
    SDL_FreeSurface(glyphs);
    return texts.insert(key, std::move(picture));
}

void SoftwareRenderer::drawText(const std::string& fontPath, float fontSize, const TextLayout& layout,
                                HAlign hAlign, VAlign vAlign, const Affine& transform, const Rect& box,
                                Color4 color) {
    if (!layout.fontFound || layout.lines.empty() || color.a == 0 || fontSize <= 0) return;
    const int pixelSize = textPixelSize(fontSize);
    const float pointsPerPixel = fontSize / pixelSize;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const RasterPicture* picture = textPicture(fontPath, pixelSize, layout.lines[i].text, color);
        if (!picture) continue;
        const TextLinePlace place =
            placeTextLine(layout, i, picture->width, picture->height, pointsPerPixel, hAlign, vAlign, box);
        PixelPoint corners[4];
        quadToPixels(transform, place.quad, corners);
        int coveredFirst, coveredEnd;
        if (!drawingOffscreen) prepareRows(corners, false, coveredFirst, coveredEnd);
        drawPictureQuad(target(), *picture, corners, place.texels, Color4(255, 255, 255, color.a), true,
                        clip());
    }
}

void SoftwareRenderer::beginOffscreen() {
    settleClear();
    if (canvas.width != frame.width || canvas.height != frame.height) {
        canvasPixels.assign(static_cast<size_t>(frame.width) * frame.height, 0xff000000u);
        canvas = {canvasPixels.data(), frame.width, frame.height, frame.width};
    } else {
        std::fill(canvasPixels.begin(), canvasPixels.end(), 0xff000000u);
    }
    drawingOffscreen = true;
}

void SoftwareRenderer::endOffscreen() {
    drawingOffscreen = false;
}

void SoftwareRenderer::compositeOffscreen(const Rect& designRect, uint8_t opacity) {
    if (canvasPixels.empty()) return;
    settleClear();
    compositeArea(frame, canvas, designRectToPixels(designRect), opacity, clip());
}

}  // namespace zen::sdl
