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

SoftwareRenderer::SoftwareRenderer(int width, int height) : texts(kTextPictureLimit, [](KeptText&) {}) {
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
    // No pixels of its own until the window's surface turns out not to do: a frame's worth filled
    // and thrown away at once is a millisecond of every start.
    auto renderer = std::make_unique<SoftwareRenderer>(0, 0);
    renderer->window = window;
    renderer->followWindow();
    if (renderer->frame.width == 0) renderer->resize(1, 1);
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
    commands.clear();
    recording = redrawsChangesOnly();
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
        fillPixels(row, static_cast<size_t>(frame.width), clearColor);
    }
}

void SoftwareRenderer::prepareRows(const PixelPoint corners[4], bool opaque, const PixelRect& area,
                                   int& coveredFirst, int& coveredEnd) {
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
    if (recording) {
        drawRecorded();
    } else {
        lastChanged.assign(1, PixelRect{0, 0, frame.width, frame.height});
        shownValid = false;
    }
    settleClear();
    writePendingCapture();
    present();
}

namespace {

SoftwareRenderer::WindowPresenter& windowPresenter() {
    static auto* const presenter = new SoftwareRenderer::WindowPresenter();
    return *presenter;
}

}  // namespace

void SoftwareRenderer::setWindowPresenter(WindowPresenter presenter) {
    windowPresenter() = std::move(presenter);
}

bool SoftwareRenderer::hasWindowPresenter() {
    return static_cast<bool>(windowPresenter());
}

void SoftwareRenderer::present() {
    if (!window || lastChanged.empty()) return;
    if (!drawsOnWindow && windowPresenter() && windowPresenter()(frame, lastChanged)) return;
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(lastChanged.size());
    for (const PixelRect& r : lastChanged) rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    if (drawsOnWindow) {
        // A surface made anew since beginFrame (the window changed size) holds no frame yet.
        if (shown->pixels == frame.pixels)
            SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
        else
            shownValid = false;
        return;
    }
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels, frame.width, frame.height, 32,
                                                             frame.stride * 4, SDL_PIXELFORMAT_RGB888);
    if (pixels) {
        for (SDL_Rect r : rects) {
            SDL_Rect to = r;
            SDL_BlitSurface(pixels, &r, shown, &to);
        }
        SDL_FreeSurface(pixels);
    }
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

bool SoftwareRenderer::DrawCommand::sameAs(const DrawCommand& o) const {
    if (identity != o.identity || (picture == nullptr) != (o.picture == nullptr) || smooth != o.smooth ||
        mayCover != o.mayCover || color.r != o.color.r || color.g != o.color.g || color.b != o.color.b ||
        color.a != o.color.a || clip.x != o.clip.x || clip.y != o.clip.y || clip.w != o.clip.w ||
        clip.h != o.clip.h)
        return false;
    for (int i = 0; i < 4; ++i)
        if (corners[i].x != o.corners[i].x || corners[i].y != o.corners[i].y ||
            texels[i].x != o.texels[i].x || texels[i].y != o.texels[i].y)
            return false;
    return true;
}

void SoftwareRenderer::record(DrawCommand& command) {
    // Every pixel whose centre the quad may hold, with a pixel to spare against rounding.
    float left = command.corners[0].x, right = left, top = command.corners[0].y, bottom = top;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, command.corners[i].x), right = std::max(right, command.corners[i].x);
        top = std::min(top, command.corners[i].y), bottom = std::max(bottom, command.corners[i].y);
    }
    if (!(left > -1e7f && right < 1e7f && top > -1e7f && bottom < 1e7f)) {
        command.bounds = command.clip;
    } else {
        const int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
        const int x1 = static_cast<int>(std::floor(right)) + 2, y1 = static_cast<int>(std::floor(bottom)) + 2;
        command.bounds = intersect(PixelRect{x0, y0, x1 - x0, y1 - y0}, command.clip);
    }
    if (command.bounds.empty()) return;  // nothing of it can show
    if (recording)
        commands.push_back(command);
    else
        drawNow(command);
}

void SoftwareRenderer::drawNow(const DrawCommand& command) {
    int coveredFirst, coveredEnd;
    if (!command.picture) {
        prepareRows(command.corners, command.color.a == 255, command.clip, coveredFirst, coveredEnd);
        // An opaque fill of an upright quad writes every pixel of the rows it covers.
        for (int y = coveredFirst; y < coveredEnd; ++y)
            if (rowsOwed[y]) rowsOwed[y] = 0, --owedRows;
        fillQuad(frame, command.corners, command.color, command.clip);
        return;
    }
    const RasterPicture& picture = *command.picture;
    prepareRows(command.corners, command.mayCover, command.clip, coveredFirst, coveredEnd);
    // The rows it covers owed their clear until now; if nothing is drawn after all (texels outside
    // the picture) they get it. A picture opaque only in some rows covers the frame rows that sample
    // only those.
    std::vector<int> owedHere;
    for (int y = coveredFirst; y < coveredEnd; ++y) {
        if (!rowsOwed[y]) continue;
        if (!picture.opaque && !samplesOpaqueRows(picture, command.corners, command.texels, y)) {
            settleClear(y, y + 1);
            continue;
        }
        owedHere.push_back(y), rowsOwed[y] = 0, --owedRows;
    }
    if (!drawPictureQuad(frame, picture, command.corners, command.texels, command.color, command.smooth,
                         command.clip)) {
        for (int y : owedHere) rowsOwed[y] = 1, ++owedRows;
        for (int y : owedHere) settleClear(y, y + 1);
    }
}

void SoftwareRenderer::settleRecording() {
    if (!recording) return;
    recording = false;
    shownValid = false;
    for (const DrawCommand& command : commands) drawNow(command);
    commands.clear();
}

void SoftwareRenderer::drawRecorded() {
    recording = false;
    const bool comparable = shownValid && shownPixels == frame.pixels && shownWidth == frame.width &&
                            shownHeight == frame.height && shownClear == clearColor;
    tilesAcross = (frame.width + kTile - 1) / kTile, tilesDown = (frame.height + kTile - 1) / kTile;
    lastChanged.clear();
    if (comparable) {
        changedTiles.assign(static_cast<size_t>(tilesAcross) * tilesDown, 0);
        markChanges();
        collectChangedRects();
    }
    // Past half the frame, one whole draw costs less than the rectangles' edges.
    size_t changedArea = 0;
    for (const PixelRect& r : lastChanged) changedArea += static_cast<size_t>(r.w) * r.h;
    if (!comparable || changedArea * 2 > static_cast<size_t>(frame.width) * frame.height) {
        for (const DrawCommand& command : commands) drawNow(command);
        lastChanged.assign(1, PixelRect{0, 0, frame.width, frame.height});
    } else {
        settleBase();
        for (const PixelRect& area : lastChanged) drawArea(area);
        // Every other pixel is the frame before's, which is this frame's too.
        std::fill(rowsOwed.begin(), rowsOwed.end(), 0);
        owedRows = 0;
    }
    shownCommands.swap(commands);
    commands.clear();
    shownValid = true;
    shownPixels = frame.pixels, shownWidth = frame.width, shownHeight = frame.height;
    shownClear = clearColor;
}

bool SoftwareRenderer::drawCommandIn(Raster& target, const DrawCommand& command, const PixelRect& window,
                                     const RowRuns* holes, const RowRuns* ink) {
    if (command.picture)
        return drawPictureQuad(target, *command.picture, command.corners, command.texels, command.color,
                               command.smooth, command.clip, window, holes, ink);
    fillQuad(target, command.corners, command.color, command.clip, window, holes);
    return true;
}

void SoftwareRenderer::settleBase() {
    const size_t pixelCount = static_cast<size_t>(frame.width) * frame.height;
    const bool fits = basePixels.size() == pixelCount && baseWidth == frame.width && baseClear == clearColor;
    size_t kept = 0;
    while (fits && kept < baseCommands.size() && kept < commands.size() &&
           commands[kept].sameAs(baseCommands[kept]))
        ++kept;
    if (fits && !baseCommands.empty() && kept == baseCommands.size()) {
        baseDraws = kept;
        return;
    }
    baseDraws = 0;
    // A base that lasted only a few frames costs more drawn than it saves: the next waits a while.
    constexpr uint64_t kShortLived = 30, kPause = 60;
    if (!baseCommands.empty() && frameNumber() < baseBuilt + kShortLived) pauseUntil = frameNumber() + kPause;
    baseCommands.clear();
    // The first draws that the last kSteadyFrames frames all drew the same: drawn into the base.
    constexpr int kSteadyFrames = 8;
    size_t same = 0;
    while (same < commands.size() && same < shownCommands.size() &&
           commands[same].sameAs(shownCommands[same]))
        ++same;
    steadyDraws = steadyFrames > 0 ? std::min(steadyDraws, same) : same;
    steadyFrames = steadyDraws > 0 ? steadyFrames + 1 : 0;
    if (steadyFrames < kSteadyFrames || frameNumber() < pauseUntil) return;
    const size_t steady = steadyDraws;
    steadyFrames = 0;
    baseBuilt = frameNumber();
    if (basePixels.size() != pixelCount) {
        std::vector<uint32_t>().swap(basePixels);
        basePixels.resize(pixelCount);
    }
    baseWidth = frame.width, baseClear = clearColor;
    Raster base{basePixels.data(), frame.width, frame.height, frame.width};
    fillPixels(base.pixels, pixelCount, clearColor);
    for (size_t k = 0; k < steady; ++k) drawCommandIn(base, commands[k]);
    baseCommands.assign(commands.begin(), commands.begin() + static_cast<ptrdiff_t>(steady));
    baseDraws = steady;
}

void SoftwareRenderer::fillUnder(int y, int first, int end) {
    uint32_t* row = frame.pixels + static_cast<size_t>(y) * frame.stride;
    if (baseDraws > 0)
        std::memcpy(row + first, basePixels.data() + static_cast<size_t>(y) * baseWidth + first,
                    sizeof(uint32_t) * static_cast<size_t>(end - first));
    else
        fillPixels(row + first, static_cast<size_t>(end - first), clearColor);
}

const std::vector<int>& SoftwareRenderer::runsOf(DrawCommand& command, int first, int end) {
    const PixelRect& b = command.bounds;
    if (!command.runs) {
        command.runs = std::make_shared<DrawCommand::Runs>();
        command.runs->rows.resize(8 * static_cast<size_t>(b.h));
        command.runs->bands.assign(static_cast<size_t>(b.h + kTile - 1) / kTile, 0);
    }
    DrawCommand::Runs& kept = *command.runs;
    int* ink = kept.rows.data();
    int* solid = ink + 4 * static_cast<size_t>(b.h);
    const int bandEnd = std::min((end - b.y + kTile - 1) / kTile, static_cast<int>(kept.bands.size()));
    for (int band = std::max(0, (first - b.y) / kTile); band < bandEnd;) {
        if (kept.bands[band]) {
            ++band;
            continue;
        }
        // The bands not worked out yet, at once.
        const int from = band;
        while (band < bandEnd && !kept.bands[band]) kept.bands[band++] = 1;
        const int row0 = from * kTile, rows = std::min(band * kTile, b.h) - row0;
        if (command.picture)
            pictureRowRuns(*command.picture, command.corners, command.texels, command.color, command.smooth,
                           command.clip, b.y + row0, rows, ink + 4 * row0, solid + 4 * row0);
        else
            fillRowRuns(command.corners, command.color, command.clip, b.y + row0, rows, ink + 4 * row0,
                        solid + 4 * row0);
    }
    return kept.rows;
}

namespace {

// The smallest rectangle holding both (either may be empty).
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

}  // namespace

bool SoftwareRenderer::coversOpaquely(const DrawCommand& command, const PixelRect& area) {
    const bool opaque = command.color.a == 255 && (!command.picture || command.picture->opaque);
    const PixelPoint* c = command.corners;
    const bool upright = c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y;
    const PixelRect clipped = intersect(command.clip, area);
    if (!opaque || !upright || clipped.w != area.w || clipped.h != area.h) return false;
    // Every pixel centre of the area inside, with a margin against rounding (as prepareRows).
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    const float top = std::min(c[0].y, c[3].y), bottom = std::max(c[0].y, c[3].y);
    return left < area.x + 0.5f - 1e-3f && right > area.x + area.w - 0.5f + 1e-3f &&
           top < area.y + 0.5f - 1e-3f && bottom > area.y + area.h - 0.5f + 1e-3f;
}

void SoftwareRenderer::drawArea(const PixelRect& area) {
    // The draws under the area, and for each the pixels that the draws after it cover with opaque
    // ones, worked out from the last draw to the first: a draw leaves those alone (their value is the
    // covering draw's whatever lies under it), and one covered wholly is not drawn at all.
    touching.clear();
    for (uint32_t k = static_cast<uint32_t>(baseDraws); k < commands.size(); ++k) {
        const PixelRect& b = commands[k].bounds;
        if (b.x < area.x + area.w && area.x < b.x + b.w && b.y < area.y + area.h && area.y < b.y + b.h)
            touching.push_back(Touching{k, 0, 0, 0, false, false, {}});
    }
    // The draws before each that sample their pictures (scaled or turned), as one rectangle: a draw's
    // opaque runs are looked at only where it lies over one of those (working out a run costs more
    // than a copied or blended run saves).
    PixelRect costly{area.x, area.y, 0, 0};
    for (Touching& here : touching) {
        here.under = costly;
        const DrawCommand& command = commands[here.command];
        if (!command.picture || !command.worthRuns) continue;
        const PixelRect part = intersect(command.bounds, area);
        costly = unite(costly, part);
    }
    auto clearArea = [&] {
        for (int y = area.y; y < area.y + area.h; ++y) fillUnder(y, area.x, area.x + area.w);
    };
    if (costly.empty()) {
        // Nothing sampled here: each draw drawn whole in the area, as it costs least. A first draw that
        // writes every pixel of the area with opaque ones spares the clear (made after all when it
        // draws nothing).
        bool cleared = touching.empty() || !coversOpaquely(commands[touching.front().command], area);
        if (cleared) clearArea();
        for (const Touching& here : touching) {
            const bool drawn = drawCommandIn(frame, commands[here.command], area);
            if (!cleared && !drawn) clearArea();
            cleared = true;
        }
        return;
    }
    cover.assign(static_cast<size_t>(area.h) * 4, 0);  // two runs a row (see RowRuns)
    holeRuns.clear();
    bool covered = false;
    PixelRect later{area.x, area.y, 0, 0};  // round the sampled draws after this one
    for (size_t t = touching.size(); t-- > 0;) {
        Touching& here = touching[t];
        DrawCommand& command = commands[here.command];
        const PixelRect part = intersect(command.bounds, area);
        if (covered) {
            here.row0 = part.y, here.rows = part.h, here.runs = holeRuns.size();
            const int* from = cover.data() + 4 * static_cast<size_t>(part.y - area.y);
            holeRuns.insert(holeRuns.end(), from, from + 4 * static_cast<size_t>(part.h));
            here.hidden = true;
            for (int k = 0; k < part.h && here.hidden; ++k) {
                const int* runs = from + 4 * k;
                here.hidden = (runs[0] <= part.x && runs[1] >= part.x + part.w) ||
                              (runs[2] <= part.x && runs[3] >= part.x + part.w);
            }
            if (here.hidden) continue;  // (what it covers, the draws after it cover already)
        }
        // A sampled draw over or under another: its runs are worth working out (its clear samples are
        // left out, and its opaque ones spare the draws under it). Under the first draw there is only
        // the clear, which costs less than its runs.
        here.stacked =
            command.worthRuns && (!intersect(later, part).empty() || !intersect(here.under, part).empty());
        if (command.worthRuns) later = unite(later, part);
        if (command.color.a != 255 || t == 0 || intersect(here.under, part).empty() ||
            (command.picture && !here.stacked))
            continue;
        const std::vector<int>& runs = runsOf(command, part.y, part.y + part.h);
        const int* solid = runs.data() + 4 * static_cast<size_t>(command.bounds.h);
        for (int y = part.y; y < part.y + part.h; ++y) {
            const int* row = solid + 4 * (y - command.bounds.y);
            int* into = cover.data() + 4 * (y - area.y);
            for (int r = 0; r < 4; r += 2) {
                const int first = std::max(row[r], area.x), end = std::min(row[r + 1], area.x + area.w);
                if (first < end) joinRun(first, end, into), covered = true;
            }
        }
    }
    // The clear (or the base), where no draw covers it.
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int* runs = cover.data() + 4 * static_cast<size_t>(y - area.y);
        const int order = runs[2] < runs[0] ? 2 : 0;
        int x = area.x;
        for (int r : {order, 2 - order}) {
            if (runs[r] >= runs[r + 1]) continue;
            if (runs[r] > x) fillUnder(y, x, runs[r]);
            x = std::max(x, runs[r + 1]);
        }
        if (x < area.x + area.w) fillUnder(y, x, area.x + area.w);
    }
    for (const Touching& here : touching) {
        if (here.hidden) continue;
        DrawCommand& command = commands[here.command];
        const RowRuns holes{here.row0, here.rows, holeRuns.data() + here.runs};
        const RowRuns* under = here.rows > 0 ? &holes : nullptr;
        if (command.picture && here.stacked) {
            const PixelRect part = intersect(command.bounds, area);
            const RowRuns ink{command.bounds.y, command.bounds.h,
                              runsOf(command, part.y, part.y + part.h).data()};
            drawCommandIn(frame, command, area, under, &ink);
        } else {
            drawCommandIn(frame, command, area, under);
        }
    }
}

size_t SoftwareRenderer::DrawCommand::hash() const {
    size_t h = std::hash<uint64_t>()(identity);
    auto mix = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = h * 1000003u ^ bits;
    };
    for (int i = 0; i < 4; ++i) mix(corners[i].x), mix(corners[i].y);
    return h * 31 + (uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a);
}

void SoftwareRenderer::markChanges() {
    // Each draw is matched with the first equal draw of the frame before after the last match: the
    // matched draws keep their order in both frames, so a pixel under no marked draw is covered by
    // the same draws in the same order and keeps its value. The draws passed over in the frame
    // before are taken as removed, a draw without a match as added. A match far on (a draw moved
    // down through many others) is not taken: the draw counts as added instead.
    constexpr size_t kFarthestMatch = 64;
    const std::vector<DrawCommand>& before = shownCommands;
    // Most draws are the next one of the frame before; the others are looked up by hash, the draws
    // of the frame before sorted by hash and place once one is needed.
    positions.clear();
    size_t i = 0;  // the first draw of the frame before not passed yet
    for (DrawCommand& command : commands) {
        size_t match = before.size();
        if (i < before.size() && before[i].sameAs(command)) {
            match = i;
        } else {
            if (positions.empty() && !before.empty()) {
                positions.reserve(before.size());
                for (size_t k = 0; k < before.size(); ++k)
                    positions.emplace_back(before[k].hash(), static_cast<uint32_t>(k));
                std::sort(positions.begin(), positions.end());
            }
            const size_t h = command.hash();
            for (auto at = std::lower_bound(positions.begin(), positions.end(),
                                            std::pair<size_t, uint32_t>(h, static_cast<uint32_t>(i)));
                 at != positions.end() && at->first == h && at->second < i + kFarthestMatch; ++at)
                if (before[at->second].sameAs(command)) {
                    match = at->second;
                    break;
                }
        }
        if (match == before.size()) {
            markTiles(command.bounds);
            continue;
        }
        for (; i < match; ++i) markTiles(before[i].bounds);
        i = match + 1;
        command.runs = before[match].runs;  // the same draw: the same runs
    }
    for (; i < before.size(); ++i) markTiles(before[i].bounds);
}

void SoftwareRenderer::markTiles(const PixelRect& area) {
    const PixelRect part = intersect(area, PixelRect{0, 0, frame.width, frame.height});
    if (part.empty()) return;
    const int tx0 = part.x / kTile, tx1 = (part.x + part.w - 1) / kTile;
    const int ty0 = part.y / kTile, ty1 = (part.y + part.h - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty)
        std::fill_n(changedTiles.begin() + static_cast<ptrdiff_t>(ty) * tilesAcross + tx0, tx1 - tx0 + 1, 1);
}

void SoftwareRenderer::collectChangedRects() {
    // Runs of changed tiles per tile row; a run directly under one of the same columns extends it.
    for (int ty = 0; ty < tilesDown; ++ty) {
        const size_t rowEnd = lastChanged.size();
        const uint8_t* tiles = changedTiles.data() + static_cast<size_t>(ty) * tilesAcross;
        const int y = ty * kTile, h = std::min(kTile, frame.height - y);
        for (int tx = 0; tx < tilesAcross;) {
            if (!tiles[tx]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < tilesAcross && tiles[tx]) ++tx;
            const int x = from * kTile, w = std::min(tx * kTile, frame.width) - x;
            bool extended = false;
            for (size_t k = 0; k < rowEnd; ++k) {
                PixelRect& above = lastChanged[k];
                if (above.x == x && above.w == w && above.y + above.h == y) {
                    above.h += h;
                    extended = true;
                    break;
                }
            }
            if (!extended) lastChanged.push_back(PixelRect{x, y, w, h});
        }
    }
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
    settleRecording();
    settleClear();
    // Saved without alpha: a screenshot shows the frame as the screen would.
    std::string error;
    const bool ok = writeRgbPng(path, frame.pixels, frame.width, frame.height, frame.stride * 4,
                                PngRowFormat::XRGB32, error);
    if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), error.c_str());
    return ok;
}

const Raster& SoftwareRenderer::pixels() {
    settleRecording();
    settleClear();
    return frame;
}

Color4 SoftwareRenderer::readPixel(int x, int y) {
    settleRecording();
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
    DrawCommand command;
    command.picture = picture;
    command.identity = texture->getSerial();
    std::copy(corners, corners + 4, command.corners);
    std::copy(texels, texels + 4, command.texels);
    command.color = tint;
    command.smooth = texture->isSmooth();
    command.mayCover = (picture->opaque || !picture->opaqueRows.empty()) && tint.a == 255;
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // (Runs cost a little on every row: a small picture is sampled whole for less.)
    const float e1x = corners[1].x - corners[0].x, e1y = corners[1].y - corners[0].y;
    const float e2x = corners[3].x - corners[0].x, e2y = corners[3].y - corners[0].y;
    command.worthRuns =
        std::fabs(e1x * e2y - e1y * e2x) >= 64 * 64 &&
        !(near(std::fabs(e1x), std::fabs(texels[1].x - texels[0].x)) &&
          near(std::fabs(e2y), std::fabs(texels[3].y - texels[0].y)) && near(e1y, 0) && near(e2x, 0));
    command.clip = clip();
    record(command);
}

void SoftwareRenderer::drawSolid(const Affine& transform, const Rect& quad, Color4 color) {
    PixelPoint corners[4];
    quadToPixels(transform, quad, corners);
    if (drawingOffscreen) {
        fillQuad(canvas, corners, color, clip());
        return;
    }
    if (color.a == 0) return;
    DrawCommand command;
    std::copy(corners, corners + 4, command.corners);
    command.color = color;
    command.clip = clip();
    record(command);
}

const SoftwareRenderer::KeptText* SoftwareRenderer::textPicture(const std::string& fontPath, int pixelSize,
                                                                const std::string& text, Color4 color) {
    TextKey key = textKey(fontPath, pixelSize, text, color);
    if (const KeptText* known = texts.find(key)) return known;
    SDL_Surface* glyphs = renderTextLine(fontPath, pixelSize, text, color);
    if (!glyphs) return nullptr;
    KeptText kept{premultiplied(glyphs, false), ++lastTextId};
    SDL_FreeSurface(glyphs);
    // The line it pushes out of the cache may be one this frame keeps to draw at its end.
    if (texts.size() >= kTextPictureLimit) settleRecording();
    return texts.insert(key, std::move(kept));
}

void SoftwareRenderer::drawText(const std::string& fontPath, float fontSize, const TextLayout& layout,
                                HAlign hAlign, VAlign vAlign, const Affine& transform, const Rect& box,
                                Color4 color) {
    if (!layout.fontFound || layout.lines.empty() || color.a == 0 || fontSize <= 0) return;
    const int pixelSize = textPixelSize(fontSize);
    const float pointsPerPixel = fontSize / pixelSize;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const KeptText* kept = textPicture(fontPath, pixelSize, layout.lines[i].text, color);
        if (!kept) continue;
        const RasterPicture* picture = &kept->picture;
        const TextLinePlace place =
            placeTextLine(layout, i, picture->width, picture->height, pointsPerPixel, hAlign, vAlign, box);
        DrawCommand command;
        quadToPixels(transform, place.quad, command.corners);
        if (drawingOffscreen) {
            drawPictureQuad(canvas, *picture, command.corners, place.texels, Color4(255, 255, 255, color.a),
                            true, clip());
            continue;
        }
        command.picture = picture;
        command.identity = kept->id | (uint64_t(1) << 63);
        std::copy(place.texels, place.texels + 4, command.texels);
        command.color = Color4(255, 255, 255, color.a);
        command.smooth = true;
        command.clip = clip();
        record(command);
    }
}

void SoftwareRenderer::beginOffscreen() {
    settleRecording();
    settleClear();
    if (canvas.width != frame.width || canvas.height != frame.height) {
        canvasPixels.assign(static_cast<size_t>(frame.width) * frame.height, 0xff000000u);
        canvas = {canvasPixels.data(), frame.width, frame.height, frame.width};
    } else {
        fillPixels(canvasPixels.data(), canvasPixels.size(), 0xff000000u);
    }
    drawingOffscreen = true;
}

void SoftwareRenderer::endOffscreen() {
    drawingOffscreen = false;
}

void SoftwareRenderer::compositeOffscreen(const Rect& designRect, uint8_t opacity) {
    if (canvasPixels.empty()) return;
    settleRecording();
    settleClear();
    compositeArea(frame, canvas, designRectToPixels(designRect), opacity, clip());
}

}  // namespace zen::sdl
