// SDL2 drawing: two textured triangles per quad so any affine transform, flip and tint draw alike.
#include "engine/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/sdl/font_cache.h"
#include "engine/texture.h"

namespace zen::sdl {

namespace {

// Renderers alive now: a texture released through one of them is dropped by all.
std::vector<SdlRenderer*>& liveRenderers() {
    // Allocated once and never destroyed, so a renderer that goes away during program exit can
    // still take itself off the list.
    static auto* const renderers = new std::vector<SdlRenderer*>();
    return *renderers;
}

// A picture whose every pixel is opaque is kept without an alpha channel: SDL then copies it, and
// fades it, without blending pixel by pixel. Takes ownership of `picture`.
SDL_Surface* withoutUnusedAlpha(SDL_Surface* picture) {
    // Without an alpha mask there is nothing to scan, and a null from a failed load passes
    // straight through to the caller.
    if (!picture || !picture->format->Amask) return picture;
    // In this format the bytes lie in the order R, G, B, A on every platform, which is why the
    // scan below may read alpha at offset 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(picture);
    if (!rgba) return nullptr;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by 4 * w, because a surface may pad its rows.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[4 * x + 3] != 255) return rgba;
    }
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB888, 0);
    // The opaque copy is only an optimisation; if it cannot be made, the RGBA picture draws the
    // same.
    if (!opaque) return rgba;
    SDL_FreeSurface(rgba);
    return opaque;
}

uintptr_t pictureId(const Texture* texture) {
    return reinterpret_cast<uintptr_t>(texture->backendHandle);
}

// Text pictures kept at most; a frame rarely shows more than a few dozen different strings.
constexpr size_t TEXT_CACHE_LIMIT = 256;

struct PixelMapping {
    float scaleX, scaleY, designHeight;
    // Flips the y axis while scaling. With a design height of 320 and a scale of 2, a point at y =
    // 300 lands (320 - 300) * 2 = 40 pixels below the top.
    SDL_FPoint apply(Vec2 design) const { return {design.x * scaleX, (designHeight - design.y) * scaleY}; }
};

// Built anew for each quad from the shared view, so a change of window scale takes effect with the
// next draw.
PixelMapping currentMapping() {
    const ScreenView& view = ScreenView::shared();
    return {view.getScaleX(), view.getScaleY(), view.getDesignResolution().height};
}

SDL_Rect roundedPixels(const Rect& designRect) {
    Rect pixels = ScreenView::shared().designToPixels(designRect);
    // Rounds the edges and takes the size from them, so rectangles that share an edge leave no
    // gap. Edges at 10.4 and 20.6 become 10 and 21, 11 pixels wide, and a neighbour starting at
    // 20.6 also starts at 21.
    int x0 = static_cast<int>(std::lround(pixels.minX())), y0 = static_cast<int>(std::lround(pixels.minY()));
    int x1 = static_cast<int>(std::lround(pixels.maxX())), y1 = static_cast<int>(std::lround(pixels.maxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The standard library has no hash for tuples. Collisions cost only time, since the map still
// compares whole keys.
size_t SdlRenderer::TextKeyHash::operator()(const TextKey& key) const {
    size_t h = std::hash<std::string>()(std::get<0>(key));
    h = h * 31 + std::hash<int>()(std::get<1>(key));
    h = h * 31 + std::hash<std::string>()(std::get<2>(key));
    return h * 31 + std::get<3>(key);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    // Target texture support is requested in both attempts because beginOffscreen draws into a
    // texture.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        std::fprintf(stderr, "window: no renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into this surface, so the surface must outlive it; the
    // new SdlRenderer takes over both.
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        std::fprintf(stderr, "screenshot: no offscreen renderer: %s\n", SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, s));
}

SdlRenderer::SdlRenderer(SDL_Renderer* rendererValue, SDL_Surface* surfaceValue)
    : renderer(rendererValue), surface(surfaceValue) {
    SDL_RendererInfo info{};
    // Decides whether drawQuad needs its four-triangle route. A failed query counts as not
    // software.
    isSoftware = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Blending is the resting state of the draw colour; drawQuad switches it off for opaque fills
    // and puts it back.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    liveRenderers().push_back(this);
}

SdlRenderer::~SdlRenderer() {
    auto& live = liveRenderers();
    // Leaves the list first, so that releaseTexture on another renderer can no longer reach this
    // one.
    live.erase(std::find(live.begin(), live.end(), this));
    // Textures belong to the SDL renderer and have to go before it; the surface it draws on goes
    // last.
    for (auto& entry : pictures)
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    for (auto& entry : textCache) SDL_DestroyTexture(entry.second.picture.texture);
    if (canvas) SDL_DestroyTexture(canvas);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

void SdlRenderer::beginFrame(Color4 clear) {
    // Drops any canvas target or clip left from the frame before, so each frame starts on the
    // whole output.
    SDL_SetRenderTarget(renderer, nullptr);
    scissorOn = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
}

void SdlRenderer::endFrame() {
    // The capture below reads the current target, so the frame has to be selected even if a canvas
    // was still in use.
    SDL_SetRenderTarget(renderer, nullptr);
    if (!capturePath.empty()) {
        captureOk = savePng(capturePath);
        // One request gives one picture: the path is cleared whether or not the write succeeded.
        capturePath.clear();
    }
    // A surface has nothing to present, but SDL queues draw commands, and its pixels are complete
    // only after a flush.
    if (surface)
        SDL_RenderFlush(renderer);
    else
        SDL_RenderPresent(renderer);
}

void SdlRenderer::captureNextFrame(const std::string& path) {
    // A second request before endFrame replaces the first, and the result reads as failed until
    // the file is written.
    capturePath = path;
    captureOk = false;
}

bool SdlRenderer::savePng(const std::string& path) {
    SDL_RenderFlush(renderer);
    int w = outputWidth(), h = outputHeight();
    // Saved without alpha: a screenshot shows the frame as the screen would.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // The chain stops at the first failure, so pixels are never read into a null surface, and the
    // message and the cleanup below serve every case.
    bool ok =
        shot &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

SDL_Texture* SdlRenderer::textureOf(Texture* texture) {
    // A texture that was never drawn has a null handle, which gives id 0. Ids start at 1, so the
    // lookup misses and the picture is loaded.
    auto it = pictures.find(pictureId(texture));
    if (it == pictures.end()) {
        // One counter for all renderers, so an id is found in the map of a single renderer at
        // most.
        static uintptr_t lastId = 0;
        Picture picture;
        SDL_Surface* pixels = withoutUnusedAlpha(IMG_Load(texture->getPath().c_str()));
        picture.texture = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
        if (pixels) SDL_FreeSurface(pixels);
        if (picture.texture) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
            picture.smooth = !texture->isSmooth();  // forces the scale mode below
        } else {
            // The file passed the cache's header check but does not decode: missing, once, not retried.
            reportMissingAsset(texture->getPath());
        }
        // Failed pictures get an id and an entry as well; that entry is what keeps the file from
        // being loaded and reported on every draw.
        texture->backendHandle = reinterpret_cast<void*>(++lastId);
        it = pictures.emplace(lastId, picture).first;
    }
    Picture& picture = it->second;
    // Also catches a texture whose smoothing was changed after it was loaded, without loading it
    // again.
    if (picture.texture && picture.smooth != texture->isSmooth()) {
        picture.smooth = texture->isSmooth();
        SDL_SetTextureScaleMode(picture.texture, picture.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return picture.texture;
}

void SdlRenderer::forgetPicture(uintptr_t id) {
    auto it = pictures.find(id);
    // Normal for most callers: releaseTexture asks every live renderer, and those that do not hold
    // the id have nothing to do.
    if (it == pictures.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    pictures.erase(it);
}

void SdlRenderer::releaseTexture(Texture* texture) {
    // Covers textures never drawn and repeated calls, since the first release clears the handle
    // for all renderers.
    if (!texture->backendHandle) return;
    for (SdlRenderer* r : liveRenderers()) r->forgetPicture(pictureId(texture));
    // Cleared only after the loop, because every pass reads the id from it.
    texture->backendHandle = nullptr;
}

// Shared by pictures, fills and text. The corners are mapped to pixels, then one of three routes
// is taken: a straight fill or copy for upright rectangles, a fan of four triangles for
// axis-aligned quads on the software renderer, and two triangles for the rest. `uv` holds
// fractions of the texture, v counted downwards, in the same corner order as the quad; a fill
// passes null for both texture and uv.
void SdlRenderer::drawQuad(SDL_Texture* texture, const float uv[4][2], const Affine& transform,
                           const Rect& quad, Color4 color) {
    if (scissorOn && (scissorW <= 0 || scissorH <= 0)) return;  // SDL would treat an empty clip as none
    PixelMapping mapping = currentMapping();
    // Corners in order bottom-left, bottom-right, top-right, top-left of the node-space quad.
    const Vec2 corners[4] = {{quad.minX(), quad.minY()},
                             {quad.maxX(), quad.minY()},
                             {quad.maxX(), quad.maxY()},
                             {quad.minX(), quad.maxY()}};
    SDL_FPoint p[4];
    // Node space to design points first, then design points to pixels.
    for (int i = 0; i < 4; ++i) p[i] = mapping.apply(transform.apply(corners[i]));

    constexpr float kEpsilon = 1e-3f;
    // An affine transform keeps opposite edges parallel, so testing the bottom and right edges
    // settles all four. Mirrored quads and half turns pass too; the flip flags deal with them.
    const bool upright = std::fabs(p[0].y - p[1].y) < kEpsilon && std::fabs(p[1].x - p[2].x) < kEpsilon;
    // A quarter turn: the bottom edge runs vertically on the output and the right edge
    // horizontally.
    const bool sideways = std::fabs(p[0].x - p[1].x) < kEpsilon && std::fabs(p[1].y - p[2].y) < kEpsilon;
    // False for frames stored rotated in a sheet: their bottom edge runs along v, which a plain
    // copy cannot express, so they go to the triangles.
    const bool uvUpright =
        !uv || (std::fabs(uv[0][1] - uv[1][1]) < 1e-6f && std::fabs(uv[1][0] - uv[2][0]) < 1e-6f);
    if (upright && uvUpright) {
        // Most quads are upright rectangles: an exact copy, mirrored by flags where needed.
        SDL_FRect target{std::min(p[0].x, p[1].x), std::min(p[1].y, p[2].y), std::fabs(p[1].x - p[0].x),
                         std::fabs(p[2].y - p[1].y)};
        if (!texture) {
            // An opaque fill needs no blending, and SDL's software fill is many times faster without.
            SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(renderer, &target);
            // The other route for fills, SDL_RenderGeometry without a texture, depends on this
            // mode for its opacity.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // Back from fractions to texture pixels. Rounding removes the float error of the division
        // in drawTexture, so the copy covers whole source pixels and does not take in a
        // neighbouring sheet frame.
        float u0 = std::min(uv[0][0], uv[1][0]) * w, u1 = std::max(uv[0][0], uv[1][0]) * w;
        float v0 = std::min(uv[1][1], uv[2][1]) * h, v1 = std::max(uv[1][1], uv[2][1]) * h;
        SDL_Rect source{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)), 0, 0};
        source.w = static_cast<int>(std::lround(u1)) - source.x;
        source.h = static_cast<int>(std::lround(v1)) - source.y;
        int flip = SDL_FLIP_NONE;
        // Mirrored only if the quad and the uv run in opposite directions. A flipX picture in a
        // normal node has p[1].x > p[0].x but uv[1][0] < uv[0][0], so it flips; if the node is
        // mirrored as well, both run backwards and the two cancel out.
        if ((p[1].x > p[0].x) != (uv[1][0] > uv[0][0])) flip |= SDL_FLIP_HORIZONTAL;
        if ((p[2].y < p[1].y) != (uv[2][1] < uv[1][1])) flip |= SDL_FLIP_VERTICAL;
        // Modulation stays on the SDL texture between draws, so it is set every time, even for
        // plain white.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, &source, &target);
        else
            SDL_RenderCopyExF(renderer, texture, &source, &target, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }

    // The fifth vertex is the centre and is filled in only for the fan.
    SDL_Vertex vertices[5];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = p[i];
        // SDL_RenderGeometry takes tint and opacity from the vertices, not from the modulation set
        // on the texture.
        vertices[i].color = {color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = {uv ? uv[i][0] : 0, uv ? uv[i][1] : 0};
    }
    if ((upright || sideways) && isSoftware) {
        // SDL's software renderer turns two triangles that form an upright rectangle into a copy and
        // then mirrors a picture turned by a quarter instead of turning it; four triangles around the
        // centre keep it on the triangle path.
        vertices[4].position = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
        vertices[4].color = vertices[0].color;
        vertices[4].tex_coord = {(vertices[0].tex_coord.x + vertices[2].tex_coord.x) / 2,
                                 (vertices[0].tex_coord.y + vertices[2].tex_coord.y) / 2};
        // Each triple joins the centre, 4, with one edge, going round the corners 0, 1, 2, 3 and
        // back to 0.
        static const int fan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(renderer, texture, vertices, 5, fan, 12);
        return;
    }
    // Two triangles that share the diagonal from bottom-left to top-right.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

void SdlRenderer::drawTexture(Texture* texture, const Rect& sourcePixels, bool rotated,
                              const Affine& transform, const Rect& quad, Color4 tint, bool flipX) {
    // Tested before textureOf, so a fully transparent picture is not even loaded.
    if (!texture || tint.a == 0) return;
    SDL_Texture* picture = textureOf(texture);
    if (!picture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(picture, nullptr, nullptr, &w, &h);
    // Picture coordinates grow downwards, so minY is the top edge of the region here.
    float x = sourcePixels.minX(), y = sourcePixels.minY();
    float sw = sourcePixels.size.width, sh = sourcePixels.size.height;
    // Corners of the upright picture in texture pixels: top-left, top-right, bottom-left, bottom-right.
    // A rotated frame's rectangle is given as stored, turned 90 degrees clockwise: the picture's top
    // edge runs down the region's right side.
    float tl[2], tr[2], bl[2], br[2];
    if (rotated) {
        // A region at (10, 20), stored 30 wide and 50 high, holds a picture 50 wide and 30 high:
        // its top-left is at (40, 20), top-right at (40, 70), bottom-right at (10, 70) and
        // bottom-left at (10, 20).
        tl[0] = x + sw, tl[1] = y;
        tr[0] = x + sw, tr[1] = y + sh;
        br[0] = x, br[1] = y + sh;
        bl[0] = x, bl[1] = y;
    } else {
        tl[0] = x, tl[1] = y;
        tr[0] = x + sw, tr[1] = y;
        bl[0] = x, bl[1] = y + sh;
        br[0] = x + sw, br[1] = y + sh;
    }
    // Index 0 is the bottom corner and index 1 the top one on each side, so swapping the two sides
    // mirrors the picture without moving the quad.
    const float* left[2] = {bl, tl};
    const float* right[2] = {br, tr};
    if (flipX) std::swap(left, right);
    // Quad corner order: bottom-left, bottom-right, top-right, top-left.
    const float* order[4] = {left[0], right[0], right[1], left[1]};
    float uv[4][2];
    for (int i = 0; i < 4; ++i) {
        // Divided by the size of the loaded picture, as SDL expects fractions from 0 to 1.
        uv[i][0] = order[i][0] / w;
        uv[i][1] = order[i][1] / h;
    }
    drawQuad(picture, uv, transform, quad, tint);
}

void SdlRenderer::drawSolid(const Affine& transform, const Rect& quad, Color4 color) {
    // Nothing would show; a null texture and null uv are what make drawQuad fill.
    if (color.a == 0) return;
    drawQuad(nullptr, nullptr, transform, quad, color);
}

// Returns the picture of one line from a cache that drops the least recently drawn entry. The
// pointer stays good only until that entry is evicted, so use it before asking for another.
const SdlRenderer::TextPicture* SdlRenderer::textPicture(const std::string& fontPath, int pixelSize,
                                                         const std::string& text, Color4 color) {
    // Opacity is left out of the key, so text that fades keeps using one picture. Red 255, green
    // 128 and blue 0 pack to 0xFF8000.
    TextKey key(fontPath, pixelSize, text, (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b);
    auto it = textCache.find(key);
    if (it != textCache.end()) {
        // Splicing moves the list node itself, so the iterator stored in the entry stays valid.
        textRecent.splice(textRecent.begin(), textRecent, it->second.recent);
        return &it->second.picture;
    }
    TTF_Font* font = openFont(fontPath, pixelSize);
    // Failures are not cached: this line is tried again at its next draw.
    if (!font) return nullptr;
    // Drawn in its colour: an untinted copy takes the software renderer's fast path (opacity still
    // comes from the draw).
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!glyphs) return nullptr;
    TextPicture picture{SDL_CreateTextureFromSurface(renderer, glyphs), glyphs->w, glyphs->h};
    SDL_FreeSurface(glyphs);
    if (!picture.texture) return nullptr;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    // Room is made before inserting, so the cache never exceeds its limit. Map and list hold the
    // same keys, so the last key in the list is sure to be found.
    if (textCache.size() >= TEXT_CACHE_LIMIT) {
        auto oldest = textCache.find(textRecent.back());
        SDL_DestroyTexture(oldest->second.picture.texture);
        // The map entry goes before the list node, whose key was needed to find it.
        textCache.erase(oldest);
        textRecent.pop_back();
    }
    textRecent.push_front(key);
    auto& entry = textCache[key];
    entry.picture = picture;
    // Ties the entry to its place in the list, which the splice on a later hit relies on.
    entry.recent = textRecent.begin();
    return &entry.picture;
}

void SdlRenderer::drawText(const std::string& fontPath, float fontSize, const TextLayout& layout,
                           HAlign hAlign, VAlign vAlign, const Affine& transform, const Rect& box,
                           Color4 color) {
    if (!layout.fontFound || layout.lines.empty() || color.a == 0 || fontSize <= 0) return;
    // Glyphs are drawn at the frame's pixel size so text stays sharp at any window size.
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ScreenView::shared().getScaleY())));
    // Turns picture pixels back into design points. Size 20 at a scale of 1.5 is drawn at 30
    // pixels, and a picture 90 pixels wide then covers 60 points. It also makes up for the
    // rounding of the pixel size.
    float pointsPerPixel = fontSize / pixelSize;
    float blockHeight = layout.lines.size() * layout.lineHeight;
    // Top edge of the whole block of lines. Three lines of 24 points centred on y = 100 start at
    // 100 + 36 = 136, and the next ones at 112 and 88.
    float top = vAlign == VAlign::TOP      ? box.maxY()
                : vAlign == VAlign::BOTTOM ? box.minY() + blockHeight
                                           : box.midY() + blockHeight / 2;
    static const float fullPicture[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float lineTop = top - i * layout.lineHeight;
        // An empty line draws nothing but keeps its height, since lineTop comes from the index.
        if (line.text.empty()) continue;
        const TextPicture* picture = textPicture(fontPath, pixelSize, line.text, color);
        if (!picture) continue;
        float width = picture->width * pointsPerPixel, height = picture->height * pointsPerPixel;
        float left = hAlign == HAlign::LEFT    ? box.minX()
                     : hAlign == HAlign::RIGHT ? box.maxX() - width
                                               : box.midX() - width / 2;
        // Centres the picture in its line. With lineTop 136, a line height of 24 and a picture
        // height of 20, bottom is 136 - 22 = 114, which leaves 2 points above and below.
        float bottom = lineTop - (layout.lineHeight + height) / 2;
        // White, because the glyphs already carry their colour and a second tint would darken
        // them; only the opacity is applied here.
        drawQuad(picture->texture, fullPicture, transform, Rect(left, bottom, width, height),
                 Color4(255, 255, 255, color.a));
    }
}

void SdlRenderer::applyScissor() {
    if (!scissorOn) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect clip{scissorX, scissorY, scissorW, scissorH};
    // An empty clip is not handed to SDL; drawQuad drops the draws itself while one is set.
    if (clip.w > 0 && clip.h > 0) SDL_RenderSetClipRect(renderer, &clip);
}

void SdlRenderer::setScissor(const Rect& designPoints) {
    SDL_Rect clip = roundedPixels(designPoints);
    scissorOn = true;
    // Kept in pixels so that applyScissor can set the same clip again after a change of target.
    scissorX = clip.x, scissorY = clip.y, scissorW = clip.w, scissorH = clip.h;
    applyScissor();
}

void SdlRenderer::clearScissor() {
    scissorOn = false;
    applyScissor();
}

void SdlRenderer::beginOffscreen() {
    int w = outputWidth(), h = outputHeight();
    int canvasW = 0, canvasH = 0;
    if (canvas) SDL_QueryTexture(canvas, nullptr, nullptr, &canvasW, &canvasH);
    // The output size can change between transitions, and compositeOffscreen needs canvas and
    // frame to match pixel for pixel.
    if (canvas && (canvasW != w || canvasH != h)) {
        SDL_DestroyTexture(canvas);
        canvas = nullptr;
    }
    if (!canvas) {
        // Without an alpha channel: a scene is drawn onto the canvas as onto a frame, and SDL blends an
        // opaque picture at a constant opacity much faster than one with alpha of its own.
        canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!canvas) return;
        SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(renderer, canvas);
    // The canvas is reused, so the picture of the last transition has to be wiped before the new
    // one is drawn.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Switching the target resets SDL's clip; the node tree's clip still holds.
    applyScissor();
}

void SdlRenderer::endOffscreen() {
    SDL_SetRenderTarget(renderer, nullptr);
    // The frame needs the current clip too, which may have been changed while the canvas was the
    // target.
    applyScissor();
}

void SdlRenderer::compositeOffscreen(const Rect& designRect, uint8_t opacity) {
    if (!canvas || opacity == 0) return;
    SDL_Rect area = roundedPixels(designRect);
    if (area.w <= 0 || area.h <= 0) return;
    // Set on every call because the value stays on the canvas, and one canvas serves draws of
    // different opacity.
    SDL_SetTextureAlphaMod(canvas, opacity);
    // The same rectangle serves as source and target, since the canvas has the size of the frame.
    SDL_RenderCopy(renderer, canvas, &area, &area);
}

}  // namespace zen::sdl
