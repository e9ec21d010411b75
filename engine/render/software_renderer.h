// The software renderer: the node tree drawn by the CPU into memory (headless screenshots, tests,
// benchmarks, and windows without an accelerated renderer).
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/lru_cache.h"
#include "engine/render/raster.h"
#include "engine/render/sdl_renderer.h"

struct SDL_Surface;
struct SDL_Window;

namespace zen::sdl {

/// Draws into a 32-bit frame with its own scanline code (see raster.h); a window, when given, is
/// shown each frame at endFrame and the frame follows the window's size (drawn on the window's own
/// surface when its pixels are laid out as ours).
class SoftwareRenderer : public SdlRenderer {
  public:
    /// An offscreen frame of `width` x `height` pixels.
    SoftwareRenderer(int width, int height);
    /// Draws for `window`, shown through its surface; null when the window has no surface.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    ~SoftwareRenderer() override;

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
    /// The window's size when there is a window (the frame follows it at the next beginFrame).
    int outputWidth() const override;
    int outputHeight() const override;
    Color4 readPixel(int x, int y) override;
    size_t cachedTextCount() const override { return texts.size(); }
    size_t cachedPictureCount() const override { return pictures.size(); }
    void redrawAll() override { shownValid = false; }
    /// The frame's pixels (as drawn so far).
    const Raster& pixels();
    /// Shows a window's changed rectangles of the frame instead of SDL (whose page copies the whole
    /// frame every time); false: it cannot, and SDL shows them. One for every window's renderer.
    using WindowPresenter = std::function<bool(const Raster& frame, const std::vector<PixelRect>& changed)>;
    static void setWindowPresenter(WindowPresenter presenter);
    static bool hasWindowPresenter();

  private:
    struct KeptPicture {
        RasterPicture picture;  // empty: the file did not decode
        uint64_t lastUsed = 0;  // frame number
    };
    struct KeptText {
        RasterPicture picture;
        uint64_t id = 0;  // never reused: a line drawn again after it left the cache is a change
    };
    /// One draw on the frame, kept until endFrame and compared with the frame before's draws.
    struct DrawCommand {
        const RasterPicture* picture = nullptr;  // null: a solid fill
        uint64_t identity = 0;                   // texture serial, or text picture id with the top bit set
        PixelPoint corners[4], texels[4];
        Color4 color;            // tint, or the fill
        bool smooth = false;     // sampled bilinearly when scaled
        bool mayCover = false;   // its opaque rows may spare the frame's clear (see prepareRows)
        bool worthRuns = false;  // scaled or turned, and large: its samples are worth leaving out
        PixelRect clip, bounds;  // bounds: every pixel it may write
        /// Its ink and solid runs (see pictureRowRuns) over the rows of its bounds, worked out a band
        /// of rows at a time when a redrawn area first needs them and kept by the same draw in the
        /// frames after.
        struct Runs {
            std::vector<int> rows;       // ink rows, then solid rows
            std::vector<uint8_t> bands;  // worked out, per kTile rows from the top of its bounds
        };
        std::shared_ptr<Runs> runs;
        bool sameAs(const DrawCommand& o) const;
        size_t hash() const;
    };
    /// Keeps the draw for endFrame, or draws it now when the frame is drawn whole as it goes.
    void record(DrawCommand& command);
    /// Draws one draw with the frame's clear owed row by row (the whole frame drawn as it goes).
    void drawNow(const DrawCommand& command);
    /// The draws kept so far drawn now, and the rest of the frame drawn as it goes (the next frame
    /// is drawn whole: an offscreen canvas or a read in the middle of a frame).
    void settleRecording();
    /// Draws the kept draws: where they differ from the frame before's only, or everywhere.
    void drawRecorded();
    /// The tiles under the draws that are not in the frame before, or not there in the same order.
    void markChanges();
    void markTiles(const PixelRect& area);
    /// Draws the kept draws again inside `area` (cleared first), each only where no later draw covers it.
    void drawArea(const PixelRect& area);
    /// Sets baseDraws: the first draws of the frame when the base holds them (drawn again into it once
    /// they have been the same a few frames on end), else none.
    void settleBase();
    /// Row `y`'s pixels [first, end) as they are under the draws after the base: the base's, or the clear.
    void fillUnder(int y, int first, int end);
    /// Draws the command into `target` inside `window`, leaving `holes` alone (and, for a picture,
    /// sampling only its `ink`); false when a picture drew nothing (its texels outside it).
    static bool drawCommandIn(Raster& target, const DrawCommand& command,
                              const PixelRect& window = kWholeRaster, const RowRuns* holes = nullptr,
                              const RowRuns* ink = nullptr);
    /// True when the draw, if it draws at all, writes every pixel of `area` with an opaque one.
    static bool coversOpaquely(const DrawCommand& command, const PixelRect& area);
    /// The runs of a draw (ink rows, then solid rows; four ints a row each), worked out at least over
    /// the rows [first, end) of its bounds.
    const std::vector<int>& runsOf(DrawCommand& command, int first, int end);
    /// The marked tiles as few rectangles (runs of a tile row, stacked where runs match).
    void collectChangedRects();
    /// Shows the changed rectangles of the frame in the window.
    void present();
    void forgetPicture(uint64_t serial) override;
    void forgetPicturesUnusedSince(uint64_t frame) override;
    /// Decodes, side by side on several threads, the pictures the running scene is about to draw that
    /// are not kept yet (a new scene's first frame would otherwise decode its sheets one by one).
    void decodeAhead();
    /// Clears the frame's rows in [first, end) that still owe beginFrame's clear (all of them by default).
    void settleClear(int first = 0, int end = 1 << 30);
    /// Before drawing `corners` on the frame: rows the draw fills with opaque pixels from edge to edge
    /// (`opaque`) need no clear and are returned in [coveredFirst, coveredEnd); the other rows it
    /// touches are cleared now.
    void prepareRows(const PixelPoint corners[4], bool opaque, const PixelRect& area, int& coveredFirst,
                     int& coveredEnd);
    void resize(int width, int height);
    /// Points the frame at the window's surface, or at our own pixels sized as the window is.
    void followWindow();
    /// The picture of a texture (loaded on first use), or null when its file does not decode.
    const RasterPicture* pictureOf(Texture* texture);
    const KeptText* textPicture(const std::string& fontPath, int pixelSize, const std::string& text,
                                Color4 color);
    /// The clip of the current target: the scissor (when set) within the target.
    PixelRect clip() const;
    /// True when every sample of frame row `y` of this upright picture quad reads fully opaque rows.
    static bool samplesOpaqueRows(const RasterPicture& picture, const PixelPoint corners[4],
                                  const PixelPoint texels[4], int y);

    SDL_Window* window = nullptr;
    // The frame's own pixels; empty while it is drawn on the window's surface (drawsOnWindow).
    std::vector<uint32_t> framePixels, canvasPixels;
    bool drawsOnWindow = false;
    Raster frame, canvas;
    bool drawingOffscreen = false;
    // The frame's clear waits, row by row, for the first draw on each row: rows an opaque background
    // covers from edge to edge are never cleared.
    std::vector<uint8_t> rowsOwed;
    int owedRows = 0;
    uint32_t clearColor = 0xff000000u;
    std::unordered_map<uint64_t, KeptPicture> pictures;  // by texture serial
    LruCache<TextKey, KeptText, TextKeyHash> texts;
    uint64_t lastTextId = 0;
    // This frame's draws, kept while `recording`, and the draws of the frame the pixels show (valid
    // while shownValid, for a frame of shownWidth x shownHeight at shownPixels cleared to shownClear).
    std::vector<DrawCommand> commands, shownCommands;
    bool recording = false, shownValid = false;
    const uint32_t* shownPixels = nullptr;
    int shownWidth = 0, shownHeight = 0;
    uint32_t shownClear = 0;
    // The frame's first baseDraws draws drawn on the clear baseClear, kept while they stay the same:
    // a redrawn area starts from these pixels (a background sampled anew in every area costs the most).
    std::vector<uint32_t> basePixels;
    std::vector<DrawCommand> baseCommands;
    int baseWidth = 0;
    uint32_t baseClear = 0;
    size_t baseDraws = 0;
    // The first draws the frames of the current steady run all drew the same, and how many frames.
    size_t steadyDraws = 0;
    int steadyFrames = 0;
    uint64_t baseBuilt = 0, pauseUntil = 0;  // frame numbers
    // Tiles of kTile x kTile pixels changed this frame (the rectangles drawn again: lastChanged).
    static constexpr int kTile = 16;
    int tilesAcross = 0, tilesDown = 0;
    std::vector<uint8_t> changedTiles;
    // For drawArea (kept to spare their allocations): the draws under the area, each with its rows in
    // the area and where its holes (the runs that the draws after it cover, as in RowRuns) start in
    // holeRuns, and the covered runs of each row of the area.
    struct Touching {
        uint32_t command;
        int row0, rows;
        size_t runs;
        bool hidden;      // covered wholly
        bool stacked;     // sampled, over or under another sampled draw: its runs are worked out
        PixelRect under;  // round the sampled draws before it
    };
    std::vector<Touching> touching;
    std::vector<int> cover, holeRuns;
    // Each draw of the frame before as (DrawCommand::hash, its place), sorted (kept to spare its
    // allocations).
    std::vector<std::pair<size_t, uint32_t>> positions;
};

}  // namespace zen::sdl
