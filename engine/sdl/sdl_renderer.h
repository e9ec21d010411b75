// The SDL2 drawing backend: the node tree's quads, text and clipping on an SDL_Renderer, either in a
// window or offscreen with SDL's software renderer (headless screenshots, tests, benchmarks).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace zen::sdl {

/// Draws design-point geometry stretched to the output with ScreenView's scale (origin bottom-left in
/// design, top-left in SDL). Pictures load on first draw and stay attached to their Texture.
class SdlRenderer : public Renderer {
  public:
    /// A renderer for the window (accelerated when the system has one); null when SDL refuses.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    /// A software renderer drawing into a surface of `width` x `height` pixels; null when SDL refuses.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color4 clear) override;
    void endFrame() override;
    void drawTexture(Texture* texture, const Rect& sourcePixels, bool rotated, const Affine& transform,
                     const Rect& quad, Color4 tint, bool flipX) override;
    void drawSolid(const Affine& transform, const Rect& quad, Color4 color) override;
    void drawText(const std::string& fontPath, float fontSize, const TextLayout& layout, HAlign hAlign,
                  VAlign vAlign, const Affine& transform, const Rect& box, Color4 color) override;
    void setScissor(const Rect& designPoints) override;
    void clearScissor() override;
    void beginOffscreen() override;
    void endOffscreen() override;
    void compositeOffscreen(const Rect& designRect, uint8_t opacity) override;
    void releaseTexture(Texture* texture) override;

    /// The next endFrame writes the frame to `path` as PNG before showing it (window screenshots must
    /// be read before the frame is presented).
    void captureNextFrame(const std::string& path);
    /// True when the last requested capture was written.
    bool lastCaptureSucceeded() const { return captureOk; }
    /// Writes the pixels of the frame drawn last (offscreen renderers only keep them after endFrame).
    bool savePng(const std::string& path);
    /// Output size in pixels (the window's drawable size, or the offscreen surface's size).
    int outputWidth() const;
    int outputHeight() const;
    bool isOffscreen() const { return surface != nullptr; }
    SDL_Renderer* sdlRenderer() const { return renderer; }
    /// Text pictures kept for reuse.
    size_t cachedTextCount() const { return textCache.size(); }

  private:
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // Font file, pixel size, text and colour (packed 0xRRGGBB).
    using TextKey = std::tuple<std::string, int, std::string, uint32_t>;
    struct TextKeyHash {
        size_t operator()(const TextKey& key) const;
    };
    struct TextEntry {
        TextPicture picture;
        std::list<TextKey>::iterator recent;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    struct Picture {
        SDL_Texture* texture = nullptr;  // null when the file did not decode
        bool smooth = true;
    };
    SDL_Texture* textureOf(Texture* texture);
    void forgetPicture(uintptr_t id);
    const TextPicture* textPicture(const std::string& fontPath, int pixelSize, const std::string& text,
                                   Color4 color);
    void drawQuad(SDL_Texture* texture, const float uv[4][2], const Affine& transform, const Rect& quad,
                  Color4 color);
    void applyScissor();

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen renderers draw here
    SDL_Texture* canvas = nullptr;   // offscreen canvas for transitions
    // Pictures by the id a Texture carries in its backendHandle. Ids are never reused, so a Texture
    // that outlives this renderer, or one freed without releaseTexture, can never reach a wrong picture.
    std::unordered_map<uintptr_t, Picture> pictures;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> textCache;
    std::list<TextKey> textRecent;  // most recently drawn first
    bool isSoftware = false;
    bool scissorOn = false;
    int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;
    std::string capturePath;
    bool captureOk = false;
};

}  // namespace zen::sdl
