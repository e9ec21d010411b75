// Drawing through SDL_Renderer.
#include "engine/render/texture_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/file_locator.h"
#include "engine/render/picture_source.h"
#include "engine/render/png_file.h"
#include "engine/texture.h"

namespace zen::sdl {

namespace {

// True when the renderer draws through OpenGL implemented on the CPU (Mesa's llvmpipe, softpipe or
// swrast, as under Xvfb or without a graphics driver): our software renderer does the same work in
// a fraction of the time.
bool drawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(software) != std::string::npos) return true;
    return false;
}

// True when the window is on an X server that offers no direct rendering (no DRI3, DRI2 or NVIDIA
// GLX, as Xvfb or a remote display): its OpenGL can only be drawn by the CPU. Known without
// creating a GL context, which loads the GL driver and costs a tenth of a second of CPU at start.
bool onX11WithoutDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    // SDL loaded libX11 for itself (not into the global namespace); its own copy is asked.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return false;
    auto query = reinterpret_cast<decltype(&XQueryExtension)>(dlsym(x11, "XQueryExtension"));
    bool direct = !query;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        direct = direct || query(wm.info.x11.display, extension, &opcode, &event, &error);
    dlclose(x11);
    return !direct;
#else
    (void)window;
    return false;
#endif
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlTextureRenderer::createAccelerated(SDL_Window* window) {
    if (onX11WithoutDirectRendering(window)) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r) return nullptr;
    if (drawsWithSoftwareGl(r)) {
        SDL_DestroyRenderer(r);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlTextureRenderer(r, nullptr));
}

std::unique_ptr<SdlTextureRenderer> SdlTextureRenderer::createOffscreen(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlTextureRenderer>(new SdlTextureRenderer(r, s));
}

SdlTextureRenderer::SdlTextureRenderer(SDL_Renderer* rendererValue, SDL_Surface* surfaceValue)
    : renderer(rendererValue),
      surface(surfaceValue),
      texts(kTextPictureLimit, [](TextPicture& picture) { SDL_DestroyTexture(picture.texture); }) {
    SDL_RendererInfo info{};
    isSoftware = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlTextureRenderer::~SdlTextureRenderer() {
    for (auto& entry : pictures)
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    texts.clear();
    if (canvas) SDL_DestroyTexture(canvas);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

int SdlTextureRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlTextureRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

void SdlTextureRenderer::beginFrame(Color4 clear) {
    SDL_SetRenderTarget(renderer, nullptr);
    clearScissor();
    nextFrame();
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
}

void SdlTextureRenderer::endFrame() {
    SDL_SetRenderTarget(renderer, nullptr);
    writePendingCapture();
    if (surface)
        SDL_RenderFlush(renderer);
    else
        SDL_RenderPresent(renderer);
}

bool SdlTextureRenderer::savePng(const std::string& path) {
    SDL_RenderFlush(renderer);
    const int w = outputWidth(), h = outputHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    std::string error;
    bool ok = shot &&
              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (!ok)
        error = SDL_GetError();
    else
        ok = writeRgbPng(path, shot->pixels, w, h, shot->pitch, PngRowFormat::RGB24, error);
    if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), error.c_str());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

Color4 SdlTextureRenderer::readPixel(int x, int y) {
    SDL_Rect one{x, y, 1, 1};
    Uint8 rgba[4] = {};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    return Color4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

SDL_Texture* SdlTextureRenderer::textureOf(Texture* texture) {
    auto it = pictures.find(texture->getSerial());
    if (it == pictures.end()) {
        Picture picture;
        bool opaque = false;
        SDL_Surface* pixels = loadPicture(texture->getPath(), opaque);
        // An opaque picture loses its alpha channel: SDL then copies and fades it without blending
        // pixel by pixel.
        if (pixels && opaque) {
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGB888, 0);
            if (rgb) std::swap(pixels, rgb);
            SDL_FreeSurface(rgb);
        }
        picture.texture = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
        if (pixels) SDL_FreeSurface(pixels);
        if (picture.texture) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
            picture.smooth = !texture->isSmooth();  // forces the scale mode below
        } else {
            // The file passed the cache's header check but does not decode: missing, once, not retried.
            reportMissingAsset(texture->getPath());
        }
        it = pictures.emplace(texture->getSerial(), picture).first;
    }
    Picture& picture = it->second;
    picture.lastUsed = frameNumber();
    if (picture.texture && picture.smooth != texture->isSmooth()) {
        picture.smooth = texture->isSmooth();
        SDL_SetTextureScaleMode(picture.texture, picture.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return picture.texture;
}

void SdlTextureRenderer::forgetPicture(uint64_t serial) {
    auto it = pictures.find(serial);
    if (it == pictures.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    pictures.erase(it);
}

void SdlTextureRenderer::forgetPicturesUnusedSince(uint64_t frame) {
    for (auto it = pictures.begin(); it != pictures.end();) {
        if (it->second.lastUsed >= frame) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = pictures.erase(it);
    }
}

void SdlTextureRenderer::drawQuad(SDL_Texture* texture, const PixelPoint* texels, const Affine& transform,
                                  const Rect& quad, Color4 color) {
    if (scissorOn && scissor.empty()) return;  // SDL would take an empty clip for none
    PixelPoint p[4];
    quadToPixels(transform, quad, p);
    int w = 1, h = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);

    constexpr float kEpsilon = 1e-3f;
    const bool upright = std::fabs(p[0].y - p[1].y) < kEpsilon && std::fabs(p[1].x - p[2].x) < kEpsilon;
    const bool sideways = std::fabs(p[0].x - p[1].x) < kEpsilon && std::fabs(p[1].y - p[2].y) < kEpsilon;
    const bool texelsUpright = !texels || (std::fabs(texels[0].y - texels[1].y) < kEpsilon &&
                                           std::fabs(texels[1].x - texels[2].x) < kEpsilon);
    if (upright && texelsUpright) {
        // Most quads are upright rectangles: an exact copy, mirrored by flags where needed.
        SDL_FRect target{std::min(p[0].x, p[1].x), std::min(p[1].y, p[2].y), std::fabs(p[1].x - p[0].x),
                         std::fabs(p[2].y - p[1].y)};
        if (!texture) {
            // An opaque fill needs no blending, and SDL's software fill is many times faster without.
            SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(renderer, &target);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            return;
        }
        SDL_Rect source{static_cast<int>(std::lround(std::min(texels[0].x, texels[1].x))),
                        static_cast<int>(std::lround(std::min(texels[1].y, texels[2].y))), 0, 0};
        source.w = static_cast<int>(std::lround(std::max(texels[0].x, texels[1].x))) - source.x;
        source.h = static_cast<int>(std::lround(std::max(texels[1].y, texels[2].y))) - source.y;
        int flip = SDL_FLIP_NONE;
        if ((p[1].x > p[0].x) != (texels[1].x > texels[0].x)) flip |= SDL_FLIP_HORIZONTAL;
        if ((p[2].y < p[1].y) != (texels[2].y < texels[1].y)) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, &source, &target);
        else
            SDL_RenderCopyExF(renderer, texture, &source, &target, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }

    SDL_Vertex vertices[5];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {p[i].x, p[i].y};
        vertices[i].color = {color.r, color.g, color.b, color.a};
        vertices[i].tex_coord = {texels ? texels[i].x / w : 0, texels ? texels[i].y / h : 0};
    }
    if ((upright || sideways) && isSoftware) {
        // SDL's software renderer turns two triangles that form an upright rectangle into a copy and
        // then mirrors a picture turned by a quarter instead of turning it; four triangles around the
        // centre keep it on the triangle path.
        vertices[4].position = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
        vertices[4].color = vertices[0].color;
        vertices[4].tex_coord = {(vertices[0].tex_coord.x + vertices[2].tex_coord.x) / 2,
                                 (vertices[0].tex_coord.y + vertices[2].tex_coord.y) / 2};
        static const int fan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(renderer, texture, vertices, 5, fan, 12);
        return;
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

void SdlTextureRenderer::drawTexture(Texture* texture, const Rect& sourcePixels, bool rotated,
                                     const Affine& transform, const Rect& quad, Color4 tint, bool flipX) {
    if (!texture || tint.a == 0) return;
    SDL_Texture* picture = textureOf(texture);
    if (!picture) return;
    PixelPoint texels[4];
    pictureCorners(sourcePixels, rotated, flipX, texels);
    drawQuad(picture, texels, transform, quad, tint);
}

void SdlTextureRenderer::drawSolid(const Affine& transform, const Rect& quad, Color4 color) {
    if (color.a != 0) drawQuad(nullptr, nullptr, transform, quad, color);
}

const SdlTextureRenderer::TextPicture* SdlTextureRenderer::textPicture(const std::string& fontPath,
                                                                       int pixelSize, const std::string& text,
                                                                       Color4 color) {
    TextKey key = textKey(fontPath, pixelSize, text, color);
    if (const TextPicture* known = texts.find(key)) return known;
    // Drawn in its colour: an untinted copy takes the software renderer's fast path.
    SDL_Surface* glyphs = renderTextLine(fontPath, pixelSize, text, color);
    if (!glyphs) return nullptr;
    TextPicture picture{SDL_CreateTextureFromSurface(renderer, glyphs), glyphs->w, glyphs->h};
    SDL_FreeSurface(glyphs);
    if (!picture.texture) return nullptr;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    return texts.insert(key, picture);
}

void SdlTextureRenderer::drawText(const std::string& fontPath, float fontSize, const TextLayout& layout,
                                  HAlign hAlign, VAlign vAlign, const Affine& transform, const Rect& box,
                                  Color4 color) {
    if (!layout.fontFound || layout.lines.empty() || color.a == 0 || fontSize <= 0) return;
    const int pixelSize = textPixelSize(fontSize);
    const float pointsPerPixel = fontSize / pixelSize;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextPicture* picture = textPicture(fontPath, pixelSize, layout.lines[i].text, color);
        if (!picture) continue;
        const TextLinePlace place =
            placeTextLine(layout, i, picture->width, picture->height, pointsPerPixel, hAlign, vAlign, box);
        drawQuad(picture->texture, place.texels, transform, place.quad, Color4(255, 255, 255, color.a));
    }
}

void SdlTextureRenderer::scissorChanged() {
    if (!scissorOn || scissor.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect clip{scissor.x, scissor.y, scissor.w, scissor.h};
    SDL_RenderSetClipRect(renderer, &clip);
}

void SdlTextureRenderer::beginOffscreen() {
    const int w = outputWidth(), h = outputHeight();
    int canvasW = 0, canvasH = 0;
    if (canvas) SDL_QueryTexture(canvas, nullptr, nullptr, &canvasW, &canvasH);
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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Switching the target resets SDL's clip; the node tree's clip still holds.
    scissorChanged();
}

void SdlTextureRenderer::endOffscreen() {
    SDL_SetRenderTarget(renderer, nullptr);
    scissorChanged();
}

void SdlTextureRenderer::compositeOffscreen(const Rect& designRect, uint8_t opacity) {
    if (!canvas || opacity == 0) return;
    const PixelRect area = designRectToPixels(designRect);
    if (area.empty()) return;
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_SetTextureAlphaMod(canvas, opacity);
    SDL_RenderCopy(renderer, canvas, &rect, &rect);
}

}  // namespace zen::sdl
