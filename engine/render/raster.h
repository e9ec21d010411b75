// The CPU drawing of the software renderer: filled and textured parallelograms with clipping and
// alpha blending on 32-bit ARGB pixels, written for speed on the common upright, unscaled case.
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/render/draw_geometry.h"

struct SDL_Surface;

namespace zen::sdl {

/// Pixels 0xAARRGGBB, rows `stride` pixels apart. A frame's alpha is not used (frames are opaque).
struct Raster {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

/// Leaves new elements uninitialised (a picture's pixels are all written right after they are made,
/// and zeroing megabytes first costs as much as premultiplying), and maps large blocks straight from
/// the system, so a released picture's memory leaves the process at once instead of staying with
/// the allocator.
template <class T>
struct PixelAllocator {
    using value_type = T;
    static constexpr size_t kMappedBytes = 256 * 1024;
    static constexpr size_t kHugeBytes = 2 * 1024 * 1024;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kMappedBytes) return std::allocator<T>().allocate(n);
        if (bytes >= kHugeBytes) {
            // A sheet's megabytes in 2 MB pages: a few faults instead of thousands, each page zeroed
            // and accounted at once. Mapped with room to start on a 2 MB boundary, the rest given back.
            auto* spare = static_cast<char*>(mmap(nullptr, bytes + kHugeBytes, PROT_READ | PROT_WRITE,
                                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            if (spare == MAP_FAILED) throw std::bad_alloc();
            const size_t lead = (kHugeBytes - reinterpret_cast<uintptr_t>(spare) % kHugeBytes) % kHugeBytes;
            const size_t kept = (bytes + 4095) / 4096 * 4096;
            if (lead) munmap(spare, lead);
            munmap(spare + lead + kept, kHugeBytes - lead);
#if defined(MADV_HUGEPAGE)
            madvise(spare + lead, kept, MADV_HUGEPAGE);
#endif
            return reinterpret_cast<T*>(spare + lead);
        }
        // Every page is written next, so all are mapped in one call rather than faulted in one by one.
#if defined(MAP_POPULATE)
        const int populate = MAP_POPULATE;
#else
        const int populate = 0;
#endif
        void* block =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < kMappedBytes)
            std::allocator<T>().deallocate(p, n);
        else
            munmap(p, n * sizeof(T));
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const PixelAllocator<U>&) const {
        return false;
    }
};

/// A picture with premultiplied alpha, ready to be blended.
struct RasterPicture {
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels;
    int width = 0, height = 0;
    /// Every pixel fully opaque: copied without blending when untinted.
    bool opaque = false;
    /// Per row: every pixel of the row fully opaque (a background with soft top edges is opaque below).
    std::vector<uint8_t> opaqueRows;

    /// Of one row of a rectangle of the picture: two runs of columns, [ink[0], ink[1]) and [ink[2],
    /// ink[3]), that hold every pixel not wholly clear (split at the widest clear gap), and its two
    /// longest runs of fully opaque pixels, the same way in `solid`. A run whose end is not past its
    /// start is empty.
    struct RowExtent {
        int ink[4], solid[4];
    };
    /// The rows of the rectangle [minU, endU) x [minV, endV) (inside the picture), worked out on first
    /// use and kept: a sheet's frames are drawn again and again. Valid until the next call.
    const RowExtent* rowExtents(int minU, int endU, int minV, int endV) const;
    /// Drops the rows worked out so far (the pixels changed).
    void forgetExtents() { extents.clear(); }

  private:
    mutable std::unordered_map<uint64_t, std::vector<RowExtent>> extents;  // by rectangle
};

/// The pixels of a 32-bit ARGB surface (straight alpha), premultiplied.
RasterPicture premultiplied(const SDL_Surface* argb, bool opaque);
/// The pixels of a decoded picture file (any format; 32-bit RGBA and ARGB ones are read directly),
/// premultiplied, `opaque` when no pixel is transparent; empty when the format cannot be converted.
RasterPicture premultipliedPicture(SDL_Surface* decoded);

/// Premultiplies the straight-alpha pixels of `picture` where they are, and marks its opaque rows and
/// whether it is opaque as a whole.
void premultiplyInPlace(RasterPicture& picture);

/// No limit on the pixels a draw may write beyond its clip.
constexpr PixelRect kWholeRaster{-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};

/// Two runs of pixels a row: on row `row0 + k` (k < `rows`) the pixels [runs[4k], runs[4k + 1]) and
/// [runs[4k + 2], runs[4k + 3]) (a run whose end is not past its start is empty).
struct RowRuns {
    int row0 = 0, rows = 0;
    const int* runs = nullptr;
};

/// Joins the run [from, to) to a row's two runs (`runs`, four ints as in RowRuns): merged with those
/// it meets, else put in place of an empty or shorter one (so the runs only ever hold pixels of the
/// runs joined).
void joinRun(int from, int to, int* runs);

/// Sets `count` pixels from `row` on to `value`, sixteen bytes a store.
void fillPixels(uint32_t* row, size_t count, uint32_t value);

/// Fills the parallelogram with corners `corners` (bottom-left, bottom-right, top-right, top-left, in
/// pixels) with `color`, inside `clip`. Pixels whose centres fall inside are drawn. Only pixels inside
/// `window` are written, each exactly as a draw without a window writes it (a part of the frame is
/// drawn again to the same pixels), and none in `holes` (the pixels later draws cover with opaque ones).
void fillQuad(Raster& target, const PixelPoint corners[4], Color4 color, const PixelRect& clip,
              const PixelRect& window = kWholeRaster, const RowRuns* holes = nullptr);

/// Draws the picture mapped so that `texels[i]` (texture pixels) lands on `corners[i]`, tinted by
/// `tint` (colour and opacity), sampled bilinearly when `smooth` and the picture is scaled or turned.
/// Samples never leave the rectangle the texel corners span (neighbouring sheet frames stay out).
/// False when nothing was drawn (nothing inside the clip, no texels, or a picture shrunk to a speck).
/// `window` and `holes` limit the pixels written as for fillQuad; given `ink` (see pictureRowRuns), only
/// pixels in its runs are drawn, the others' samples being clear (blending those would change nothing).
bool drawPictureQuad(Raster& target, const RasterPicture& picture, const PixelPoint corners[4],
                     const PixelPoint texels[4], Color4 tint, bool smooth, const PixelRect& clip,
                     const PixelRect& window = kWholeRaster, const RowRuns* holes = nullptr,
                     const RowRuns* ink = nullptr);

/// Of the rows [row0, row0 + rows) of the same drawPictureQuad call (any window): in `ink`, the runs
/// outside which every sample is clear, and in `solid`, runs it is sure to write with opaque pixels
/// whatever was under them (conservative: a pixel left out is merely drawn); four ints a row each, as
/// in RowRuns.
void pictureRowRuns(const RasterPicture& picture, const PixelPoint corners[4], const PixelPoint texels[4],
                    Color4 tint, bool smooth, const PixelRect& clip, int row0, int rows, int* ink,
                    int* solid);
/// The same for a fillQuad call.
void fillRowRuns(const PixelPoint corners[4], Color4 color, const PixelRect& clip, int row0, int rows,
                 int* ink, int* solid);

/// Blends `area` of the opaque `source` onto the same pixels of `target` at `opacity`, inside `clip`.
void compositeArea(Raster& target, const Raster& source, const PixelRect& area, uint8_t opacity,
                   const PixelRect& clip);

/// The part of `a` inside `b`.
PixelRect intersect(const PixelRect& a, const PixelRect& b);

}  // namespace zen::sdl
