// The SDL2 drawing backends: what both renderers share (pictures attached to textures, clipping,
// screenshots) and the factories the hosts use. The node tree's coordinates are design points
// stretched to the frame with ScreenView's scale (origin bottom-left in design, top-left in pixels).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_geometry.h"
#include "engine/renderer.h"

struct SDL_Window;

namespace zen::sdl {

/// A renderer of the SDL backend. Pictures load on first draw and stay, keyed by the texture's serial,
/// until releaseTexture, the texture's end, the renderer's end, or a change of scene that leaves them
/// unseen (see releaseUnseenPictures).
class SdlRenderer : public Renderer {
  public:
    /// A renderer for the window: SDL's accelerated renderer when the system has one, else the
    /// software renderer showing its frames in the window; null (after saying why) when neither works.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    /// The software renderer drawing into memory of `width` x `height` pixels (headless screenshots,
    /// tests, benchmarks); null when the size is not positive.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;

    void setScissor(const Rect& designPoints) override;
    void clearScissor() override;
    void releaseTexture(Texture* texture) override;

    /// The next endFrame writes the frame to `path` as PNG before showing it (a window's frame can
    /// only be read before it is presented).
    void captureNextFrame(const std::string& path);
    /// True when the last requested capture was written.
    bool lastCaptureSucceeded() const { return captureOk; }
    /// Writes the frame as drawn so far (or last, for offscreen renderers) as PNG, without alpha.
    virtual bool savePng(const std::string& path) = 0;
    /// Frame size in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    /// A pixel of the frame as drawn so far (origin top-left); for tests.
    virtual Color4 readPixel(int x, int y) = 0;
    /// Pictures of text lines kept for reuse.
    virtual size_t cachedTextCount() const = 0;
    /// Pictures of textures kept now (one that failed to decode counts too).
    virtual size_t cachedPictureCount() const = 0;
    /// On (the default), the first frame after the running scene changed frees the pictures no frame
    /// drew since the change: a scene that has left the stage keeps no pixels in memory.
    void setReleaseUnseenPictures(bool value) { releaseUnseen = value; }
    bool releasesUnseenPictures() const { return releaseUnseen; }
    /// Frames begun so far.
    uint64_t getFramesDrawn() const { return frames; }
    /// On (the default), a frame is drawn again only where it differs from the frame before, and only
    /// that part is shown; off, every frame is drawn whole.
    void setRedrawChangesOnly(bool value) {
        changesOnly = value;
        redrawAll();
    }
    bool redrawsChangesOnly() const { return changesOnly; }
    /// The next frame is drawn and shown whole (the window was uncovered or its pixels were lost).
    virtual void redrawAll() {}
    /// The rectangles of frame pixels the last frame drew again (all of it when drawn whole).
    const std::vector<PixelRect>& lastChangedRects() const { return lastChanged; }

  protected:
    SdlRenderer();
    /// Writes the capture asked for, if any; endFrame implementations call it before showing the frame.
    void writePendingCapture();
    /// Frees this renderer's picture of that texture serial, if it has one.
    virtual void forgetPicture(uint64_t serial) = 0;
    /// Frees every picture whose last use (a frame number of nextFrame) came before `firstFrame`.
    virtual void forgetPicturesUnusedSince(uint64_t firstFrame) = 0;
    /// Counts frames; called by beginFrame. Frees pictures left unseen by a scene change (see above).
    /// True on the first frame of a new running scene.
    bool nextFrame();
    /// The number of the frame being drawn (the last one counted by nextFrame).
    uint64_t frameNumber() const { return frames; }
    /// The clip changed (scissorOn, scissor).
    virtual void scissorChanged() {}
    /// The pixel size text of `fontSize` points is drawn at, so it stays sharp at any frame size.
    static int textPixelSize(float fontSize);
    /// Keeps the text-picture cache small: a frame rarely shows more than a few dozen strings.
    static constexpr size_t kTextPictureLimit = 256;

    /// A line of text as drawn: font file, pixel size, text and colour (0xRRGGBB).
    struct TextKey {
        std::string font;
        int pixelSize;
        std::string text;
        uint32_t color;
        bool operator==(const TextKey& o) const {
            return pixelSize == o.pixelSize && color == o.color && text == o.text && font == o.font;
        }
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& key) const;
    };
    static TextKey textKey(const std::string& fontPath, int pixelSize, const std::string& text, Color4 color);

    bool scissorOn = false;
    /// The clip in frame pixels while scissorOn.
    PixelRect scissor;
    std::vector<PixelRect> lastChanged;

  private:
    std::string capturePath;
    bool captureOk = false;
    bool releaseUnseen = true;
    bool changesOnly = true;
    uint64_t frames = 0;
    // The running scene last seen, the frame it was first seen on, and whether that scene's unseen
    // pictures were freed already.
    const void* sceneSeen = nullptr;
    uint64_t sceneFirstFrame = 0;
    bool sceneSettled = true;
};

}  // namespace zen::sdl
