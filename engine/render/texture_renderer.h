// The renderer on an SDL_Renderer: pictures as SDL textures, quads as copies or textured triangles.
// Used for windows with an accelerated renderer (and, in tests, on SDL's software renderer).
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/render/lru_cache.h"
#include "engine/render/sdl_renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace zen::sdl {

/// Draws through an SDL_Renderer: upright rectangles as exact copies, anything turned or skewed as
/// two textured triangles, so rotation, scale, flip and tint all work.
class SdlTextureRenderer : public SdlRenderer {
  public:
    /// On the window's accelerated renderer; null when there is none, or when it is OpenGL drawn by
    /// the CPU (then the software renderer is faster).
    static std::unique_ptr<SdlRenderer> createAccelerated(SDL_Window* window);
    /// On SDL's software renderer drawing into a surface of `width` x `height` pixels.
    static std::unique_ptr<SdlTextureRenderer> createOffscreen(int width, int height);
    ~SdlTextureRenderer() override;

    void beginFrame(Color4 clear) override;
    void endFrame() override;
    void drawTexture(Texture* texture, const Rect& sourcePixels, bool rotated, const Affine& transform,
                     const Rect& quad, Color4 tint, bool flipX) override;
    void drawSolid(const Affine& transform, const Rect& quad, Color4 color) override;
    void drawText(const std::string& fontPath, float fontSize, const TextLayout& layout, HAlign hAlign,
                  VAlign vAlign, const Affine& transform, const Rect& box, Color4 color) override;
    void beginOffscreen() override;
    void endOffscreen() override;
    void compositeOffscreen(const Rect& designRect, uint8_t opacity) override;

    bool savePng(const std::string& path) override;
    int outputWidth() const override;
    int outputHeight() const override;
    Color4 readPixel(int x, int y) override;
    size_t cachedTextCount() const override { return texts.size(); }
    size_t cachedPictureCount() const override { return pictures.size(); }

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;  // null when the file did not decode
        bool smooth = true;
        uint64_t lastUsed = 0;  // frame number
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    SdlTextureRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void forgetPicture(uint64_t serial) override;
    void forgetPicturesUnusedSince(uint64_t frame) override;
    void scissorChanged() override;
    SDL_Texture* textureOf(Texture* texture);
    const TextPicture* textPicture(const std::string& fontPath, int pixelSize, const std::string& text,
                                   Color4 color);
    /// `texels` are the texture pixels at the quad's corners (null for a solid fill).
    void drawQuad(SDL_Texture* texture, const PixelPoint* texels, const Affine& transform, const Rect& quad,
                  Color4 color);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen renderers draw here
    SDL_Texture* canvas = nullptr;   // offscreen canvas for transitions
    bool isSoftware = false;
    std::unordered_map<uint64_t, Picture> pictures;  // by texture serial
    LruCache<TextKey, TextPicture, TextKeyHash> texts;
};

}  // namespace zen::sdl
