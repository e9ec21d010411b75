// Scanline drawing of parallelograms: each row's span comes from the inverse of the quad's affine
// map, so upright, scaled, turned and mirrored quads all go through the same few loops.
#include "engine/render/raster.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zen::sdl {

namespace {

// x / 255 rounded, exact for products of two bytes.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// A premultiplied pixel over an opaque one.
inline uint32_t over(uint32_t dst, uint32_t src) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    const uint32_t ia = 255 - a;
    uint32_t rb = (dst & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t g = (dst & 0x0000ff00u) * ia + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000ff00u)) >> 8) & 0x0000ff00u;
    return 0xff000000u | ((src & 0x00ffffffu) + rb + g);
}

// Between two premultiplied pixels; `w` from 0 (all `a`) to 256 (all `b`).
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// A tint as per-channel factors on premultiplied pixels (colour times opacity, and opacity).
struct Modulation {
    uint32_t r, g, b, a;
    explicit Modulation(Color4 tint)
        : r(div255(tint.r * tint.a)), g(div255(tint.g * tint.a)), b(div255(tint.b * tint.a)), a(tint.a) {}
    bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    uint32_t apply(uint32_t s) const {
        return div255((s >> 24) * a) << 24 | div255(((s >> 16) & 255) * r) << 16 |
               div255(((s >> 8) & 255) * g) << 8 | div255((s & 255) * b);
    }
};

// A premultiplied colour over a run of opaque pixels (dimming layers cover whole frames).
void blendRun(uint32_t* row, int count, uint32_t fill) {
    int x = 0;
#if defined(__SSE2__)
    const uint32_t ia = 255 - (fill >> 24), color = 0xff000000u | fill;
    // Four pixels at a time, channels widened to 16 bits: d * ia / 255 rounded, plus the colour.
    const __m128i zero = _mm_setzero_si128(), factor = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i half = _mm_set1_epi16(128), add = _mm_set1_epi32(static_cast<int>(color));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), factor), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), factor), half);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        const __m128i blended = _mm_add_epi8(_mm_packus_epi16(lo, hi), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(blended, alpha));
    }
#endif
    for (; x < count; ++x) row[x] = over(row[x], fill);
}

#if defined(__SSE2__)
// SSE2 forms of the same arithmetic: pixels widened to 16-bit lanes (B, G, R, A per pixel).
inline __m128i div255Lanes(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two widened premultiplied pixels over two widened opaque ones.
inline __m128i overLanes(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(s, div255Lanes(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

// Four premultiplied pixels over four opaque ones.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = overLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = overLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xff000000u)));
}

// Four premultiplied pixels times per-channel factors (`factors`: B, G, R, A lanes, twice).
inline __m128i modulate4(__m128i s, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factors));
    const __m128i hi = div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factors));
    return _mm_packus_epi16(lo, hi);
}
#endif

// The four taps of a bilinear sample blended by weights `wu` and `wv` (0..255 of 256).
inline uint32_t bilinear(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wu, uint32_t wv) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                             _mm_cvtsi32_si128(static_cast<int>(p01))),
                                          zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p10)),
                                                                _mm_cvtsi32_si128(static_cast<int>(p11))),
                                             zero);
    // Down the two columns first, then across: every partial sum stays within 16 bits.
    const __m128i column =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - wv))),
                                     _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(wv)))),
                       8);
    const short iu = static_cast<short>(256 - wu), u = static_cast<short>(wu);
    __m128i across = _mm_mullo_epi16(column, _mm_setr_epi16(iu, iu, iu, iu, u, u, u, u));
    across = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, across)));
#else
    return lerp(lerp(p00, p01, wu), lerp(p10, p11, wu), wv);
#endif
}

// A run of `count` texels (stepping by `step`, +1 or -1) over a run of the frame, tinted or not.
template <bool kTinted>
void blendSpan(uint32_t* row, const uint32_t* src, int count, int step, const Modulation& tint) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i factors =
        _mm_setr_epi16(static_cast<short>(tint.b), static_cast<short>(tint.g), static_cast<short>(tint.r),
                       static_cast<short>(tint.a), static_cast<short>(tint.b), static_cast<short>(tint.g),
                       static_cast<short>(tint.r), static_cast<short>(tint.a));
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= count; x += 4, src += 4 * step) {
        __m128i s = step > 0 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src))
                             : _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - 3)),
                                                 _MM_SHUFFLE(0, 1, 2, 3));
        if (kTinted) s = modulate4(s, factors);
        const __m128i alpha = _mm_and_si128(s, opaque);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
        __m128i* out = reinterpret_cast<__m128i*>(row + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF)
            _mm_storeu_si128(out, s);
        else
            _mm_storeu_si128(out, over4(s, _mm_loadu_si128(out)));
    }
#endif
    for (; x < count; ++x, src += step) row[x] = over(row[x], kTinted ? tint.apply(*src) : *src);
}

uint32_t premultiply(Color4 c) {
    return uint32_t(c.a) << 24 | div255(c.r * c.a) << 16 | div255(c.g * c.a) << 8 | div255(c.b * c.a);
}

// std::lround without the call: half away from zero (a float and the half added to it are exact in a
// double).
inline long roundHalfAway(float v) {
    const double d = v;
    return d >= 0 ? static_cast<long>(d + 0.5) : -static_cast<long>(0.5 - d);
}

inline int floorToInt(float v) {
    int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i));
}

// The most runs a row of a draw is split into: two runs of ink from each of two picture rows, then
// two holes (each may split a run).
constexpr int kMaxPieces = 8;

// The inverse of a parallelogram's map: its coordinates (s, t) in [0, 1) at a frame point.
struct QuadFrame {
    bool valid = false;
    float s0 = 0, sx = 0, sy = 0, t0 = 0, tx = 0, ty = 0;
    int rowFirst = 0, rowEnd = 0;  // rows to scan, clipped and inside the window

    QuadFrame(const PixelPoint p[4], const PixelRect& clip, const PixelRect& window,
              const RowRuns* rowHoles = nullptr, const RowRuns* rowInk = nullptr)
        : windowFirst(window.x), windowEnd(window.x + window.w), holes(rowHoles), ink(rowInk) {
        const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
        const float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
        const float det = e1x * e2y - e1y * e2x;
        // Written to also refuse NaN: a node scaled to nothing (or beyond numbers) draws nothing.
        if (!(std::fabs(det) >= 1e-6f) || clip.empty()) return;
        sx = e2y / det, sy = -e2x / det, s0 = (p[0].y * e2x - p[0].x * e2y) / det;
        tx = -e1y / det, ty = e1x / det, t0 = (p[0].x * e1y - p[0].y * e1x) / det;
        float top = p[0].y, bottom = p[0].y;
        for (int i = 1; i < 4; ++i) top = std::min(top, p[i].y), bottom = std::max(bottom, p[i].y);
        if (!(top < 1e7f && bottom > -1e7f)) return;
        rowFirst = std::max({clip.y, window.y, floorToInt(std::max(top, -1.0f))});
        rowEnd = std::min({clip.y + clip.h, window.y + window.h, floorToInt(std::min(bottom, 1e7f)) + 1});
        valid = rowFirst < rowEnd;
        // Upright quads (the common case): one coordinate moves along x only, the other along y only,
        // so the span's ends are the same on every row and a row is simply in or out.
        if (sy == 0 && std::fabs(tx) < 1e-12f) {
            uprightSpan(s0, sx, t0, ty);
        } else if (ty == 0 && std::fabs(sx) < 1e-12f) {
            uprightSpan(t0, tx, s0, sy);
        }
    }

    // The pixels of row `y` whose centres lie inside, within [clipFirst, clipEnd).
    bool span(int y, int clipFirst, int clipEnd, int& first, int& end) const {
        if (upright) {
            const float inRow = rowTerm0 + rowTermY * (y + 0.5f);
            if (!(inRow >= 0 && inRow < 1)) return false;
            first = std::max(clipFirst, spanFirst);
            end = std::min(clipEnd, spanEnd);
            return first < end;
        }
        const float yc = y + 0.5f;
        float lo = -1e30f, hi = 1e30f;
        if (!narrow(s0 + sy * yc, sx, lo, hi) || !narrow(t0 + ty * yc, tx, lo, hi)) return false;
        first = std::max(clipFirst, pixelAtOrAfter(lo));
        end = std::min(clipEnd, pixelAtOrAfter(hi));
        return first < end;
    }

    // The part [from, to) of a row's span [first, end) inside the window. Samples along the row are
    // still stepped from `first`, so a pixel gets the same value whatever the window.
    bool visible(int first, int end, int& from, int& to) const {
        from = std::max(first, windowFirst);
        to = std::min(end, windowEnd);
        return from < to;
    }

    // The runs of row `y`'s span [first, end) that may not be clear (all of it without ink runs), into
    // `from` and `to` in order; their number.
    int inkRuns(int y, int first, int end, int from[], int to[]) const {
        const int k = ink ? y - ink->row0 : -1;
        if (k < 0 || k >= ink->rows) {
            from[0] = first, to[0] = end;
            return 1;
        }
        const int* runs = ink->runs + 4 * k;
        const int order = runs[2] < runs[0] ? 2 : 0;
        int n = 0;
        for (int r : {order, 2 - order}) {
            const int f = std::max(first, runs[r]), t = std::min(end, runs[r + 1]);
            if (f < t) from[n] = f, to[n] = t, ++n;
        }
        return n;
    }

    // The parts of the runs [from[i], to[i]) of row `y` (i < count, in order, apart) inside the window
    // and outside the row's holes, in place; their number (at most kMaxPieces).
    int pieces(int y, int count, int from[], int to[]) const {
        const int k = holes ? y - holes->row0 : -1;
        if (count == 1 && (k < 0 || k >= holes->rows)) return visible(from[0], to[0], from[0], to[0]) ? 1 : 0;
        return piecesInHoles(k, count, from, to);
    }

  private:
    int piecesInHoles(int k, int count, int from[], int to[]) const {
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (visible(from[i], to[i], from[n], to[n])) ++n;
        if (k < 0 || k >= holes->rows) return n;
        for (int h = 0; h < 2; ++h) {
            const int holeFirst = holes->runs[4 * k + 2 * h], holeEnd = holes->runs[4 * k + 2 * h + 1];
            if (holeFirst >= holeEnd) continue;
            int kept = 0, keptFrom[kMaxPieces], keptTo[kMaxPieces];
            for (int i = 0; i < n; ++i) {
                if (holeEnd <= from[i] || holeFirst >= to[i]) {
                    keptFrom[kept] = from[i], keptTo[kept] = to[i], ++kept;
                    continue;
                }
                if (from[i] < holeFirst) keptFrom[kept] = from[i], keptTo[kept] = holeFirst, ++kept;
                if (holeEnd < to[i]) keptFrom[kept] = holeEnd, keptTo[kept] = to[i], ++kept;
            }
            std::copy(keptFrom, keptFrom + kept, from), std::copy(keptTo, keptTo + kept, to);
            n = kept;
        }
        return n;
    }

    int windowFirst, windowEnd;
    const RowRuns* holes;
    const RowRuns* ink;
    bool upright = false;
    int spanFirst = 0, spanEnd = 0;  // when upright
    float rowTerm0 = 0, rowTermY = 0;

    // `along` = along0 + alongX * x picks the columns; `row` = row0 + rowY * y the rows.
    void uprightSpan(float along0, float alongX, float row0, float rowY) {
        float lo = -1e30f, hi = 1e30f;
        upright = true;
        if (!narrow(along0, alongX, lo, hi)) lo = hi = 0;  // no column is inside
        spanFirst = pixelAtOrAfter(lo), spanEnd = pixelAtOrAfter(hi);
        rowTerm0 = row0, rowTermY = rowY;
    }

    // The first pixel whose centre is at or after x (x held within +-1e9).
    static int pixelAtOrAfter(float x) {
        return static_cast<int>(std::ceil(std::min(std::max(x, -1e9f), 1e9f) - 0.5f));
    }
    // Restricts [lo, hi) to the x where 0 <= f0 + fd * x < 1.
    static bool narrow(float f0, float fd, float& lo, float& hi) {
        if (std::fabs(fd) < 1e-12f) return f0 >= 0 && f0 < 1;
        float a = -f0 / fd, b = (1 - f0) / fd;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        return lo < hi;
    }
};

struct TexelMap {
    // Texel coordinates at a frame point: u = u0 + ux * x + uy * y, same for v.
    float u0, ux, uy, v0, vx, vy;
    int minU, endU, minV, endV;  // samples stay inside this rectangle

    TexelMap(const QuadFrame& q, const PixelPoint t[4], int width, int height) {
        const float du1 = t[1].x - t[0].x, dv1 = t[1].y - t[0].y;
        const float du3 = t[3].x - t[0].x, dv3 = t[3].y - t[0].y;
        u0 = t[0].x + q.s0 * du1 + q.t0 * du3, ux = q.sx * du1 + q.tx * du3, uy = q.sy * du1 + q.ty * du3;
        v0 = t[0].y + q.s0 * dv1 + q.t0 * dv3, vx = q.sx * dv1 + q.tx * dv3, vy = q.sy * dv1 + q.ty * dv3;
        float lowU = t[0].x, highU = t[0].x, lowV = t[0].y, highV = t[0].y;
        for (int i = 1; i < 4; ++i) {
            lowU = std::min(lowU, t[i].x), highU = std::max(highU, t[i].x);
            lowV = std::min(lowV, t[i].y), highV = std::max(highV, t[i].y);
        }
        minU = std::max(0, static_cast<int>(std::floor(lowU + 0.01f)));
        endU = std::min(width, static_cast<int>(std::ceil(highU - 0.01f)));
        minV = std::max(0, static_cast<int>(std::floor(lowV + 0.01f)));
        endV = std::min(height, static_cast<int>(std::ceil(highV - 0.01f)));
    }

    bool empty() const { return minU >= endU || minV >= endV; }
    static bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
    // One texel per pixel, along the frame's axes (possibly mirrored or turned): sampled exactly.
    bool unitScale() const {
        const bool straight = near(std::fabs(ux), 1) && near(std::fabs(vy), 1) && near(uy, 0) && near(vx, 0);
        const bool turned = near(std::fabs(uy), 1) && near(std::fabs(vx), 1) && near(ux, 0) && near(vy, 0);
        return straight || turned;
    }
    // Not turned: texel u follows x only and v follows y only (scaled or mirrored either way).
    bool axisAligned() const { return near(uy, 0) && near(vx, 0); }
    bool upright() const { return near(std::fabs(ux), 1) && near(vy, 1) && near(uy, 0) && near(vx, 0); }
};

inline int clampTo(int v, int low, int end) {
    return v < low ? low : (v >= end ? end - 1 : v);
}

#if defined(__SSE2__)
// Four bilinear samples whose taps all lie inside the picture: the texels at `offsets`, weights in
// 32-bit lanes (0..255 of 256). The arithmetic is bilinear()'s, each sample in a register of its
// own (its two columns side by side), the four packed at the end.
inline __m128i bilinearInside4(const uint32_t* texels, int width, const int offsets[4], __m128i wu,
                               __m128i wv) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(256);
    // Per sample k: lane k of `down` is (wv, wv) and of `across` is (256 - wu, wu), in 16 bits.
    const __m128i wv16 = _mm_packs_epi32(wv, wv);
    const __m128i down = _mm_unpacklo_epi16(wv16, wv16);
    const __m128i across =
        _mm_unpacklo_epi16(_mm_packs_epi32(_mm_sub_epi32(full, wu), zero), _mm_packs_epi32(wu, zero));
    __m128i samples[4];
    auto sample = [&](int k, __m128i wDown, __m128i wAcross) {
        const uint32_t* p = texels + offsets[k];
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + width)), zero);
        const __m128i column =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(_mm_set1_epi16(256), wDown)),
                                         _mm_mullo_epi16(bottom, wDown)),
                           8);
        const __m128i w = _mm_shufflehi_epi16(_mm_shufflelo_epi16(wAcross, 0x00), 0x55);
        const __m128i mixed = _mm_mullo_epi16(column, w);
        samples[k] = _mm_srli_epi16(_mm_add_epi16(mixed, _mm_srli_si128(mixed, 8)), 8);
    };
    sample(0, _mm_shuffle_epi32(down, 0x00), _mm_shuffle_epi32(across, 0x00));
    sample(1, _mm_shuffle_epi32(down, 0x55), _mm_shuffle_epi32(across, 0x55));
    sample(2, _mm_shuffle_epi32(down, 0xAA), _mm_shuffle_epi32(across, 0xAA));
    sample(3, _mm_shuffle_epi32(down, 0xFF), _mm_shuffle_epi32(across, 0xFF));
    return _mm_packus_epi16(_mm_unpacklo_epi64(samples[0], samples[1]),
                            _mm_unpacklo_epi64(samples[2], samples[3]));
}
#endif

// Turned (and maybe scaled or mirrored): u and v both move along a row. Each row's samples are
// gathered into a run, then blended four at a time as a copy would be.
template <bool kSmooth, bool kTinted>
void drawRows(Raster& target, const RasterPicture& picture, const QuadFrame& q, const TexelMap& m,
              const Modulation& tint, const PixelRect& clip) {
    // Texel coordinates step in 16.16 fixed point along a row (pictures are at most a few thousand
    // pixels wide, so they fit), which keeps float conversions out of the pixel loop.
    constexpr float kOne = 65536.0f;
    static thread_local std::vector<uint32_t> samples;
    const uint32_t* texels = picture.pixels.data();
    const int width = picture.width;
    const int stepU = static_cast<int>(roundHalfAway(m.ux * kOne)),
              stepV = static_cast<int>(roundHalfAway(m.vx * kOne));
    // One sample, its taps held inside the frame's rectangle.
    auto sampleAt = [&](int u, int v) -> uint32_t {
        const int iu = u >> 16, iv = v >> 16;
        if (!kSmooth)
            return texels[static_cast<size_t>(clampTo(iv, m.minV, m.endV)) * width +
                          clampTo(iu, m.minU, m.endU)];
        const uint32_t wu = (static_cast<uint32_t>(u) >> 8) & 255, wv = (static_cast<uint32_t>(v) >> 8) & 255;
        const int u0 = clampTo(iu, m.minU, m.endU), u1 = clampTo(iu + 1, m.minU, m.endU);
        const int v0 = clampTo(iv, m.minV, m.endV), v1 = clampTo(iv + 1, m.minV, m.endV);
        const uint32_t* r0 = texels + static_cast<size_t>(v0) * width;
        const uint32_t* r1 = texels + static_cast<size_t>(v1) * width;
        const uint32_t p00 = r0[u0], p01 = r0[u1], p10 = r1[u0], p11 = r1[u1];
        return (p00 | p01 | p10 | p11) == 0 ? 0 : bilinear(p00, p01, p10, p11, wu, wv);
    };
#if defined(__SSE2__)
    // Four samples at a time where all their taps lie inside the rectangle (tap columns minU to
    // endU - 1, rows minV to endV - 1): no clamping, and the texel offsets come from one multiply-add
    // of (column, row) pairs, which needs both below 2^15.
    const bool four = kSmooth && width < (1 << 15) && picture.height < (1 << 15);
    const __m128i minU = _mm_set1_epi32(m.minU), minV = _mm_set1_epi32(m.minV);
    const __m128i lastU = _mm_set1_epi32(m.endU - 2 - m.minU), lastV = _mm_set1_epi32(m.endV - 2 - m.minV);
    const __m128i rowTexels = _mm_setr_epi16(1, static_cast<short>(width), 1, static_cast<short>(width), 1,
                                             static_cast<short>(width), 1, static_cast<short>(width));
    const __m128i spreadU = _mm_setr_epi32(0, stepU, 2 * stepU, 3 * stepU),
                  spreadV = _mm_setr_epi32(0, stepV, 2 * stepV, 3 * stepV);
    const __m128i fourU = _mm_set1_epi32(4 * stepU), fourV = _mm_set1_epi32(4 * stepV);
    const __m128i low8 = _mm_set1_epi32(255);
#endif
    for (int y = q.rowFirst; y < q.rowEnd; ++y) {
        int first, end;
        if (!q.span(y, clip.x, clip.x + clip.w, first, end)) continue;
        const float yc = y + 0.5f;
        // Bilinear taps sit half a texel up and left of the sample point.
        const float shift = kSmooth ? 0.5f : 0.0f;
        const int rowU =
            static_cast<int>(roundHalfAway((m.u0 + m.uy * yc + m.ux * (first + 0.5f) - shift) * kOne));
        const int rowV =
            static_cast<int>(roundHalfAway((m.v0 + m.vy * yc + m.vx * (first + 0.5f) - shift) * kOne));
        int froms[kMaxPieces], tos[kMaxPieces];
        const int pieces = q.pieces(y, q.inkRuns(y, first, end, froms, tos), froms, tos);
        for (int piece = 0; piece < pieces; ++piece) {
            const int from = froms[piece], count = tos[piece] - from;
            const int u = rowU + (from - first) * stepU, v = rowV + (from - first) * stepV;
            samples.resize(static_cast<size_t>(count));
            uint32_t* out = samples.data();
            int i = 0;
#if defined(__SSE2__)
            if (four) {
                __m128i uq = _mm_add_epi32(_mm_set1_epi32(u), spreadU),
                        vq = _mm_add_epi32(_mm_set1_epi32(v), spreadV);
                alignas(16) int offsets[4];
                for (; i + 4 <= count; i += 4, uq = _mm_add_epi32(uq, fourU), vq = _mm_add_epi32(vq, fourV)) {
                    const __m128i iu = _mm_srai_epi32(uq, 16), iv = _mm_srai_epi32(vq, 16);
                    const __m128i du = _mm_sub_epi32(iu, minU), dv = _mm_sub_epi32(iv, minV);
                    const __m128i outside =
                        _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(du, lastU), _mm_cmpgt_epi32(dv, lastV)),
                                     _mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), du),
                                                  _mm_cmpgt_epi32(_mm_setzero_si128(), dv)));
                    if (_mm_movemask_epi8(outside) != 0) {
                        for (int k = 0; k < 4; ++k)
                            out[i + k] = sampleAt(u + (i + k) * stepU, v + (i + k) * stepV);
                        continue;
                    }
                    _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                                    _mm_madd_epi16(_mm_or_si128(iu, _mm_slli_epi32(iv, 16)), rowTexels));
                    const __m128i wu = _mm_and_si128(_mm_srli_epi32(uq, 8), low8),
                                  wv = _mm_and_si128(_mm_srli_epi32(vq, 8), low8);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                                     bilinearInside4(texels, width, offsets, wu, wv));
                }
            }
#endif
            for (; i < count; ++i) out[i] = sampleAt(u + i * stepU, v + i * stepV);
            blendSpan<kTinted>(target.pixels + static_cast<size_t>(y) * target.stride + from, out, count, 1,
                               tint);
        }
    }
}

// Two rows of premultiplied pixels mixed by `w` (0..255 of 256) into `out`: the vertical half of a
// bilinear sample, done once per column of a row instead of once per pixel.
void mixRows(const uint32_t* top, const uint32_t* bottom, int count, uint32_t w, uint32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wTop = _mm_set1_epi16(static_cast<short>(256 - w)),
                  wBottom = _mm_set1_epi16(static_cast<short>(w));
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), wTop),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wBottom)),
                                          8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), wTop),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wBottom)),
                                          8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) out[i] = lerp(top[i], bottom[i], w);
}

// The first `i` with base + i * step >= limit (step > 0), in 64 bits.
inline int64_t firstAtOrAbove(int64_t base, int64_t step, int64_t limit) {
    const int64_t d = limit - base;
    return d <= 0 ? -((-d) / step) : (d + step - 1) / step;
}

// The pixels [from, to) of a row's span [first, end) whose samples may read the columns [lo, hi): the
// pixel at x samples columns (u >> 16) to (u >> 16) + taps - 1, held in [minU, endU), for u = rowU +
// (x - first) * stepU. False when there are none. (Inlined: it runs on every row of a scaled
// picture, and each caller fixes some of its arguments.)
__attribute__((always_inline)) inline bool pixelsReading(int lo, int hi, const TexelMap& m, int taps,
                                                         int64_t rowU, int64_t stepU, int first, int end,
                                                         int& from, int& to) {
    // A tap held in the rectangle reads its edge column: no limit on a side whose run has that column.
    const bool below = lo > m.minU, above = hi < m.endU;
    const int64_t low = (int64_t(lo) - taps + 1) * 65536, high = int64_t(hi) * 65536;
    int64_t i0 = 0, i1 = int64_t(end) - first;
    if (stepU > 0) {
        if (below) i0 = std::max(i0, firstAtOrAbove(rowU, stepU, low));
        if (above) i1 = std::min(i1, firstAtOrAbove(rowU, stepU, high));
    } else if (stepU < 0) {
        // u falls along the row: mirrored, the same limits from the other side.
        if (below) i1 = std::min(i1, firstAtOrAbove(-rowU, -stepU, 1 - low));
        if (above) i0 = std::max(i0, firstAtOrAbove(-rowU, -stepU, 1 - high));
    } else if ((below && rowU < low) || (above && rowU >= high)) {
        return false;
    }
    if (i0 >= i1) return false;
    from = first + static_cast<int>(i0), to = first + static_cast<int>(i1);
    return true;
}

// The runs of a row's span [first, end) whose samples may not be wholly clear, in order and apart,
// into `from` and `to`; their number. The samples read picture rows `a` and `b` (see pixelsReading).
// A sample whose taps are all clear is clear, and blending it leaves the pixel as it was.
int inkPieces(const RasterPicture::RowExtent& a, const RasterPicture::RowExtent& b, const TexelMap& m,
              int taps, int64_t rowU, int64_t stepU, int first, int end, int from[], int to[]) {
    const int* inks[4] = {a.ink, a.ink + 2, b.ink, b.ink + 2};
    int n = 0;
    for (int r = 0; r < (&a == &b ? 2 : 4); ++r) {
        const int* ink = inks[r];
        int f, t;
        if (ink[0] >= ink[1] || !pixelsReading(ink[0], ink[1], m, taps, rowU, stepU, first, end, f, t))
            continue;
        // In order of their start; runs that meet or overlap are joined below.
        int i = n++;
        for (; i > 0 && from[i - 1] > f; --i) from[i] = from[i - 1], to[i] = to[i - 1];
        from[i] = f, to[i] = t;
    }
    int joined = 0;
    for (int i = 0; i < n; ++i) {
        if (joined > 0 && from[i] <= to[joined - 1]) {
            to[joined - 1] = std::max(to[joined - 1], to[i]);
            continue;
        }
        from[joined] = from[i], to[joined] = to[i], ++joined;
    }
    return joined;
}

// Scaled (or mirrored) but not turned: along a row only u moves, so each row samples one or two
// picture rows. The row's texels are gathered into a run and then blended as a copy would be.
template <bool kSmooth, bool kTinted>
void scaleRows(Raster& target, const RasterPicture& picture, const QuadFrame& q, const TexelMap& m,
               const Modulation& tint, const PixelRect& clip) {
    constexpr float kOne = 65536.0f;
    static thread_local std::vector<uint32_t> columns, samples;
    const int width = picture.width;
    const int stepU = static_cast<int>(roundHalfAway(m.ux * kOne));
    const float shift = kSmooth ? 0.5f : 0.0f;
    // The ink of each picture row, for pictures not opaque throughout: a row leaves out the pixels at
    // its ends whose samples read only clear texels.
    const RasterPicture::RowExtent* extents =
        picture.opaque ? nullptr : picture.rowExtents(m.minU, m.endU, m.minV, m.endV);
    for (int y = q.rowFirst; y < q.rowEnd; ++y) {
        int first, end;
        if (!q.span(y, clip.x, clip.x + clip.w, first, end)) continue;
        const float yc = y + 0.5f;
        const int v =
            static_cast<int>(roundHalfAway((m.v0 + m.vy * yc + m.vx * (first + 0.5f) - shift) * kOne));
        const int rowU =
            static_cast<int>(roundHalfAway((m.u0 + m.uy * yc + m.ux * (first + 0.5f) - shift) * kOne));
        int inkFirst = first, inkEnd = end;
        if (extents) {
            const RasterPicture::RowExtent* rows[2] = {
                &extents[clampTo(v >> 16, m.minV, m.endV) - m.minV],
                &extents[clampTo((v >> 16) + (kSmooth ? 1 : 0), m.minV, m.endV) - m.minV]};
            int lo = m.endU, hi = m.minU;
            for (const RasterPicture::RowExtent* e : rows)
                for (int r = 0; r < 4; r += 2)
                    if (e->ink[r] < e->ink[r + 1])
                        lo = std::min(lo, e->ink[r]), hi = std::max(hi, e->ink[r + 1]);
            if (lo >= hi) continue;
            // (A row inked from edge to edge leaves nothing out.)
            if ((lo > m.minU || hi < m.endU) &&
                !pixelsReading(lo, hi, m, kSmooth ? 2 : 1, rowU, stepU, first, end, inkFirst, inkEnd))
                continue;
        }
        int froms[kMaxPieces], tos[kMaxPieces];
        const int pieces = q.pieces(y, q.inkRuns(y, inkFirst, inkEnd, froms, tos), froms, tos);
        for (int piece = 0; piece < pieces; ++piece) {
            const int from = froms[piece], count = tos[piece] - from;
            const int uStart = rowU + (from - first) * stepU;
            const int uLast = uStart + stepU * (count - 1);
            // The picture columns this row reads inside the frame's rectangle.
            const int low = clampTo(std::min(uStart, uLast) >> 16, m.minU, m.endU);
            const int high = clampTo((std::max(uStart, uLast) >> 16) + 1, m.minU, m.endU);
            // Columns rawLow to rawHigh + 1 hold every pixel's two taps; past the rectangle the edge repeats.
            const int rawLow = std::min(std::min(uStart, uLast) >> 16, low);
            const int rawHigh = std::max((std::max(uStart, uLast) >> 16) + 1, high);
            const int padLeft = low - rawLow, inside = high - low + 1, n = rawHigh + 1 - rawLow;
            const uint32_t* r0 =
                picture.pixels.data() + static_cast<size_t>(clampTo(v >> 16, m.minV, m.endV)) * width;
            columns.resize(static_cast<size_t>(std::max(n, padLeft + inside)));
            uint32_t* column = columns.data();
            if (kSmooth) {
                const uint32_t* r1 = picture.pixels.data() +
                                     static_cast<size_t>(clampTo((v >> 16) + 1, m.minV, m.endV)) * width;
                mixRows(r0 + low, r1 + low, inside, (static_cast<uint32_t>(v) >> 8) & 255, column + padLeft);
            } else {
                std::memcpy(column + padLeft, r0 + low, sizeof(uint32_t) * inside);
            }
            for (int k = 0; k < padLeft; ++k) column[k] = column[padLeft];
            for (int k = padLeft + inside; k < n; ++k) column[k] = column[padLeft + inside - 1];
            samples.resize(static_cast<size_t>(count));
            uint32_t* out = samples.data();
            int u = uStart - rawLow * 65536;
            int i = 0;
            if (kSmooth) {
#if defined(__SSE2__)
                // Four pixels at a time: their columns and weights worked out side by side, each pixel's
                // two taps loaded together (they are neighbours in the row of columns).
                const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(256),
                              low8 = _mm_set1_epi32(255);
                __m128i uq = _mm_add_epi32(_mm_set1_epi32(u), _mm_setr_epi32(0, stepU, 2 * stepU, 3 * stepU));
                const __m128i fourU = _mm_set1_epi32(4 * stepU);
                alignas(16) int at[4];
                for (; i + 4 <= count; i += 4, uq = _mm_add_epi32(uq, fourU)) {
                    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_srai_epi32(uq, 16));
                    const __m128i w = _mm_and_si128(_mm_srli_epi32(uq, 8), low8);
                    // Lane k: (256 - w, w) of pixel k, in 16 bits.
                    const __m128i across = _mm_unpacklo_epi16(_mm_packs_epi32(_mm_sub_epi32(full, w), zero),
                                                              _mm_packs_epi32(w, zero));
                    auto mix = [&](int k, __m128i weights) {
                        const __m128i taps = _mm_unpacklo_epi8(
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column + at[k])), zero);
                        const __m128i both = _mm_mullo_epi16(
                            taps, _mm_shufflehi_epi16(_mm_shufflelo_epi16(weights, 0x00), 0x55));
                        return _mm_srli_epi16(_mm_add_epi16(both, _mm_srli_si128(both, 8)), 8);
                    };
                    const __m128i p0 = mix(0, _mm_shuffle_epi32(across, 0x00)),
                                  p1 = mix(1, _mm_shuffle_epi32(across, 0x55));
                    const __m128i p2 = mix(2, _mm_shuffle_epi32(across, 0xAA)),
                                  p3 = mix(3, _mm_shuffle_epi32(across, 0xFF));
                    _mm_storeu_si128(
                        reinterpret_cast<__m128i*>(out + i),
                        _mm_packus_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpacklo_epi64(p2, p3)));
                }
                u += i * stepU;
#endif
                for (; i < count; ++i, u += stepU) {
                    const uint32_t* c = column + (u >> 16);
                    out[i] = lerp(c[0], c[1], (static_cast<uint32_t>(u) >> 8) & 255);
                }
            } else {
                for (; i < count; ++i, u += stepU) out[i] = column[u >> 16];
            }
            blendSpan<kTinted>(target.pixels + static_cast<size_t>(y) * target.stride + from, out, count, 1,
                               tint);
        }
    }
}

// `count` texels from `src` back, to `out` on (a mirrored row of opaque texels).
void copyMirrored(uint32_t* out, const uint32_t* src, int count) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3)),
                                           _MM_SHUFFLE(0, 1, 2, 3)));
#endif
    for (; i < count; ++i) out[i] = src[-i];
}

// The pixels [first, end) of a frame row drawn from the texels `firstU` on of a picture row (stepping
// by `step`) whose runs are `e`: its clear texels left out, its opaque ones copied (untinted and not
// mirrored), the rest blended. Each pixel gets what blending it would give.
template <bool kTinted>
void copyRun(uint32_t* row, const uint32_t* texelRow, int first, int end, int firstU, int step,
             const RasterPicture::RowExtent& e, const Modulation& tint) {
    const int uLow = step > 0 ? firstU : firstU - (end - first) + 1, uHigh = uLow + (end - first);
    auto blend = [&](int a, int b) {  // texels [a, b)
        if (a >= b) return;
        if (step > 0)
            blendSpan<kTinted>(row + first + (a - firstU), texelRow + a, b - a, 1, tint);
        else
            blendSpan<kTinted>(row + first + (firstU - b + 1), texelRow + b - 1, b - a, -1, tint);
    };
    // (Opaque runs lie inside ink runs: they hold no clear texel.)
    const bool copies = !kTinted && step > 0;
    const int order = e.solid[2] < e.solid[0] ? 2 : 0;
    for (int r = 0; r < 4; r += 2) {
        int a = std::max(e.ink[r], uLow);
        const int b = std::min(e.ink[r + 1], uHigh);
        if (a >= b) continue;
        if (copies)
            for (int s : {order, 2 - order}) {
                const int from = std::max(e.solid[s], a), to = std::min(e.solid[s + 1], b);
                if (from >= to) continue;
                blend(a, from);
                std::memcpy(row + first + (from - firstU), texelRow + from, sizeof(uint32_t) * (to - from));
                a = to;
            }
        blend(a, b);
    }
}

// Upright, one texel per pixel: whole rows of the picture, copied or blended.
template <bool kTinted>
void copyRows(Raster& target, const RasterPicture& picture, const QuadFrame& q, const TexelMap& m,
              const Modulation& tint, const PixelRect& clip) {
    const int step = m.ux > 0 ? 1 : -1;
    // The clear and opaque runs of each row, for pictures not opaque throughout.
    const RasterPicture::RowExtent* extents =
        picture.opaque ? nullptr : picture.rowExtents(m.minU, m.endU, m.minV, m.endV);
    for (int y = q.rowFirst; y < q.rowEnd; ++y) {
        int spanFirst, spanEnd;
        if (!q.span(y, clip.x, clip.x + clip.w, spanFirst, spanEnd)) continue;
        const float yc = y + 0.5f;
        const int iv = clampTo(floorToInt(m.v0 + m.vy * yc), m.minV, m.endV);
        const int rowU = floorToInt(m.u0 + m.uy * yc + m.ux * (spanFirst + 0.5f));
        int froms[kMaxPieces], tos[kMaxPieces];
        const int pieces = q.pieces(y, q.inkRuns(y, spanFirst, spanEnd, froms, tos), froms, tos);
        for (int piece = 0; piece < pieces; ++piece) {
            const int firstU = rowU + step * (froms[piece] - spanFirst);
            const int first = froms[piece], end = tos[piece];
            const int lastU = firstU + step * (end - first - 1);
            const uint32_t* texelRow = picture.pixels.data() + static_cast<size_t>(iv) * picture.width;
            uint32_t* row = target.pixels + static_cast<size_t>(y) * target.stride;
            if (clampTo(firstU, m.minU, m.endU) != firstU || clampTo(lastU, m.minU, m.endU) != lastU) {
                // Rounding at the quad's edge reached past the frame's rectangle: clamp pixel by pixel.
                for (int x = first, iu = firstU; x < end; ++x, iu += step) {
                    const uint32_t texel = texelRow[clampTo(iu, m.minU, m.endU)];
                    row[x] = over(row[x], kTinted ? tint.apply(texel) : texel);
                }
                continue;
            }
            const uint32_t* src = texelRow + firstU;
            // Opaque texels are copied as they are (a picture opaque only in some rows, such as a
            // ground with a soft top edge, too).
            if (!kTinted && (picture.opaque || (!picture.opaqueRows.empty() && picture.opaqueRows[iv]))) {
                if (step > 0)
                    std::memcpy(row + first, src, sizeof(uint32_t) * (end - first));
                else
                    copyMirrored(row + first, src, end - first);
                continue;
            }
            if (extents) {
                copyRun<kTinted>(row, texelRow, first, end, firstU, step, extents[iv - m.minV], tint);
                continue;
            }
            blendSpan<kTinted>(row + first, src, end - first, step, tint);
        }
    }
}

// Calls `draw` with the smooth and tinted choices as compile-time flags (std::bool_constant).
template <class Draw>
void withFlags(bool smooth, bool tinted, Draw draw) {
    if (smooth)
        tinted ? draw(std::true_type(), std::true_type()) : draw(std::true_type(), std::false_type());
    else
        tinted ? draw(std::false_type(), std::true_type()) : draw(std::false_type(), std::false_type());
}

}  // namespace

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// One straight-alpha ARGB pixel premultiplied.
inline uint32_t premultiplyPixel(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;  // most of a sheet
    return a << 24 | div255(((p >> 16) & 255) * a) << 16 | div255(((p >> 8) & 255) * a) << 8 |
           div255((p & 255) * a);
}

// The rows of a 32-bit surface, its bytes read as ARGB (`swapRedBlue`: as ABGR), premultiplied.
RasterPicture premultipliedRows(const SDL_Surface* surface, bool swapRedBlue) {
    RasterPicture picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.pixels.resize(static_cast<size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        uint32_t* out = picture.pixels.data() + static_cast<size_t>(y) * surface->w;
        if (!swapRedBlue) {
            std::memcpy(out, row, sizeof(uint32_t) * surface->w);
            continue;
        }
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            out[x] = (p & 0xff00ff00u) | (p & 0x00ff0000u) >> 16 | (p & 0x000000ffu) << 16;
        }
    }
    premultiplyInPlace(picture);
    return picture;
}

// From `u` on, past the blocks of four pixels whose alpha bits are all kAlpha (kAlpha 0: the pixels are
// all 0, wholly clear and premultiplied); the pixels after it are looked at one by one.
template <uint32_t kAlpha>
int pastRun(const uint32_t* row, int u, int end) {
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(static_cast<int>(kAlpha ? 0xff000000u : 0xffffffffu)),
                  want = _mm_set1_epi32(static_cast<int>(kAlpha));
    for (; u + 4 <= end; u += 4) {
        const __m128i p = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + u)), mask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(p, want)) != 0xFFFF) break;
    }
#else
    (void)row, (void)end;
#endif
    return u;
}

}  // namespace

const RasterPicture::RowExtent* RasterPicture::rowExtents(int minU, int endU, int minV, int endV) const {
    if (minU < 0 || minV < 0 || endU > width || endV > height || minU >= endU || minV >= endV ||
        endU >= (1 << 16) || endV >= (1 << 16))
        return nullptr;
    const uint64_t key = uint64_t(minU) | uint64_t(endU) << 16 | uint64_t(minV) << 32 | uint64_t(endV) << 48;
    auto found = extents.find(key);
    if (found != extents.end()) return found->second.data();
    // A part that changes with every frame (a bar filling up) would add rectangles without end; the
    // ones kept go, and a sheet's frames are worked out again as they are drawn.
    constexpr size_t kKeptRectangles = 512;
    if (extents.size() >= kKeptRectangles) extents.clear();
    std::vector<RowExtent>& rows = extents[key];
    rows.resize(static_cast<size_t>(endV - minV));
    for (int v = minV; v < endV; ++v) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(v) * width;
        RowExtent& e = rows[v - minV];
        e = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        int gapFirst = 0, gapEnd = 0, inkFirst = -1, inkEnd = -1;
        for (int u = minU; u < endU;) {
            const int from = u;
            if (row[u] == 0) {
                u = pastRun<0u>(row, u, endU);
                while (u < endU && row[u] == 0) ++u;
                if (inkFirst >= 0 && u < endU && u - from > gapEnd - gapFirst) gapFirst = from, gapEnd = u;
                continue;
            }
            if (inkFirst < 0) inkFirst = u;
            if (row[u] >> 24 != 255) {
                while (u < endU && row[u] != 0 && row[u] >> 24 != 255) ++u;
                inkEnd = u;
                continue;
            }
            u = pastRun<0xff000000u>(row, u, endU);
            while (u < endU && row[u] >> 24 == 255) ++u;
            inkEnd = u;
            // The two longest opaque runs, the longer first.
            if (u - from > e.solid[1] - e.solid[0]) {
                e.solid[2] = e.solid[0], e.solid[3] = e.solid[1], e.solid[0] = from, e.solid[1] = u;
            } else if (u - from > e.solid[3] - e.solid[2]) {
                e.solid[2] = from, e.solid[3] = u;
            }
        }
        if (inkFirst < 0) continue;
        // (a narrow gap costs less drawn than split)
        if (gapEnd - gapFirst >= 8)
            e.ink[0] = inkFirst, e.ink[1] = gapFirst, e.ink[2] = gapEnd, e.ink[3] = inkEnd;
        else
            e.ink[0] = inkFirst, e.ink[1] = inkEnd;
    }
    return rows.data();
}

void premultiplyInPlace(RasterPicture& picture) {
    picture.forgetExtents();
    picture.opaqueRows.resize(static_cast<size_t>(picture.height));
    uint32_t alphas = 0xffu;
    for (int y = 0; y < picture.height; ++y) {
        uint32_t* row = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        uint32_t rowAlphas = 0xffu;
        for (int x = 0; x < picture.width; ++x) {
            rowAlphas &= row[x] >> 24;
            row[x] = premultiplyPixel(row[x]);
        }
        picture.opaqueRows[y] = rowAlphas == 0xffu;
        alphas &= rowAlphas;
    }
    picture.opaque = alphas == 0xffu;
}

RasterPicture premultiplied(const SDL_Surface* argb, bool opaque) {
    RasterPicture picture = premultipliedRows(argb, false);
    picture.opaque = opaque;
    return picture;
}

RasterPicture premultipliedPicture(SDL_Surface* decoded) {
    const Uint32 format = decoded->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888)
        return premultipliedRows(decoded, format == SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return RasterPicture();
    RasterPicture picture = premultipliedRows(argb, false);
    SDL_FreeSurface(argb);
    return picture;
}

void fillPixels(uint32_t* row, size_t count, uint32_t value) {
    size_t x = 0;
#if defined(__SSE2__)
    // (std::fill compiles to one 4-byte store a pixel.)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; x < count && reinterpret_cast<uintptr_t>(row + x) % 16 != 0; ++x) row[x] = value;
    for (; x + 16 <= count; x += 16) {
        auto* out = reinterpret_cast<__m128i*>(row + x);
        _mm_store_si128(out, four), _mm_store_si128(out + 1, four);
        _mm_store_si128(out + 2, four), _mm_store_si128(out + 3, four);
    }
    for (; x + 4 <= count; x += 4) _mm_store_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
    for (; x < count; ++x) row[x] = value;
}

void fillQuad(Raster& target, const PixelPoint corners[4], Color4 color, const PixelRect& clip,
              const PixelRect& window, const RowRuns* holes) {
    if (color.a == 0) return;
    const QuadFrame q(corners, clip, window, holes);
    if (!q.valid) return;
    const uint32_t fill = premultiply(color);
    for (int y = q.rowFirst; y < q.rowEnd; ++y) {
        int froms[kMaxPieces], tos[kMaxPieces];
        if (!q.span(y, clip.x, clip.x + clip.w, froms[0], tos[0])) continue;
        const int pieces = q.pieces(y, 1, froms, tos);
        uint32_t* row = target.pixels + static_cast<size_t>(y) * target.stride;
        for (int piece = 0; piece < pieces; ++piece) {
            if (color.a == 255)
                fillPixels(row + froms[piece], static_cast<size_t>(tos[piece] - froms[piece]), fill);
            else
                blendRun(row + froms[piece], tos[piece] - froms[piece], fill);
        }
    }
}

void joinRun(int from, int to, int* runs) {
    if (from >= to) return;
    for (int pass = 0; pass < 2; ++pass)
        for (int h = 0; h < 2; ++h) {
            int &first = runs[2 * h], &end = runs[2 * h + 1];
            if (first < end && from <= end && to >= first) {
                from = std::min(from, first), to = std::max(to, end);
                first = end = 0;
            }
        }
    const int shorter = runs[1] - runs[0] <= runs[3] - runs[2] ? 0 : 2;
    if (to - from > std::max(0, runs[shorter + 1] - runs[shorter]))
        runs[shorter] = from, runs[shorter + 1] = to;
}

void fillRowRuns(const PixelPoint corners[4], Color4 color, const PixelRect& clip, int row0, int rows,
                 int* ink, int* solid) {
    std::fill(ink, ink + 4 * static_cast<size_t>(rows), 0);
    std::fill(solid, solid + 4 * static_cast<size_t>(rows), 0);
    if (color.a == 0) return;
    const QuadFrame q(corners, clip, kWholeRaster);
    if (!q.valid) return;
    for (int y = std::max(q.rowFirst, row0); y < std::min(q.rowEnd, row0 + rows); ++y) {
        int from, to;
        if (!q.span(y, clip.x, clip.x + clip.w, from, to)) continue;
        ink[4 * (y - row0)] = from, ink[4 * (y - row0) + 1] = to;
        if (color.a == 255) solid[4 * (y - row0)] = from, solid[4 * (y - row0) + 1] = to;
    }
}

void pictureRowRuns(const RasterPicture& picture, const PixelPoint corners[4], const PixelPoint texels[4],
                    Color4 tint, bool smooth, const PixelRect& clip, int row0, int rows, int* ink,
                    int* solid) {
    std::fill(ink, ink + 4 * static_cast<size_t>(rows), 0);
    std::fill(solid, solid + 4 * static_cast<size_t>(rows), 0);
    // (The same refusals as drawPictureQuad's: nothing drawn, no ink.)
    if (tint.a == 0 || picture.pixels.empty()) return;
    const QuadFrame q(corners, clip, kWholeRaster);
    if (!q.valid) return;
    const TexelMap m(q, texels, picture.width, picture.height);
    if (m.empty() || !(std::fabs(m.ux) < 4096 && std::fabs(m.vx) < 4096)) return;
    const bool upright = m.upright();
    // Turned pictures are not looked into: their whole span is ink and none of it solid.
    const RasterPicture::RowExtent* extents =
        upright || m.axisAligned() ? picture.rowExtents(m.minU, m.endU, m.minV, m.endV) : nullptr;
    const bool bilinear = !upright && smooth && !m.unitScale();
    constexpr float kOne = 65536.0f;
    const float shift = bilinear ? 0.5f : 0.0f;
    const int taps = bilinear ? 2 : 1;
    const int64_t stepU =
        upright ? (m.ux > 0 ? 65536 : -65536) : static_cast<int>(roundHalfAway(m.ux * kOne));
    for (int y = std::max(q.rowFirst, row0); y < std::min(q.rowEnd, row0 + rows); ++y) {
        int spanFirst, spanEnd;
        if (!q.span(y, clip.x, clip.x + clip.w, spanFirst, spanEnd)) continue;
        int* inkRow = ink + 4 * (y - row0);
        if (!extents) {
            inkRow[0] = spanFirst, inkRow[1] = spanEnd;
            continue;
        }
        // The rows and columns each pixel samples, worked out as the drawing does.
        const float yc = y + 0.5f;
        int row0Read, row1Read;
        int64_t rowU;
        if (upright) {
            row0Read = row1Read = clampTo(floorToInt(m.v0 + m.vy * yc), m.minV, m.endV);
            rowU = int64_t(floorToInt(m.u0 + m.uy * yc + m.ux * (spanFirst + 0.5f))) * 65536;
        } else {
            const int v = static_cast<int>(
                roundHalfAway((m.v0 + m.vy * yc + m.vx * (spanFirst + 0.5f) - shift) * kOne));
            row0Read = clampTo(v >> 16, m.minV, m.endV);
            row1Read = bilinear ? clampTo((v >> 16) + 1, m.minV, m.endV) : row0Read;
            rowU = static_cast<int>(
                roundHalfAway((m.u0 + m.uy * yc + m.ux * (spanFirst + 0.5f) - shift) * kOne));
        }
        const RasterPicture::RowExtent& a = extents[row0Read - m.minV];
        const RasterPicture::RowExtent& b = extents[row1Read - m.minV];
        int from[kMaxPieces], to[kMaxPieces];
        int n = inkPieces(a, b, m, taps, rowU, stepU, spanFirst, spanEnd, from, to);
        // At most two: the nearest neighbours joined (the gap drawn, its samples clear).
        while (n > 2) {
            int nearest = 0;
            for (int i = 1; i + 1 < n; ++i)
                if (from[i + 1] - to[i] < from[nearest + 1] - to[nearest]) nearest = i;
            to[nearest] = to[nearest + 1];
            for (int i = nearest + 1; i + 1 < n; ++i) from[i] = from[i + 1], to[i] = to[i + 1];
            --n;
        }
        for (int i = 0; i < n; ++i) inkRow[2 * i] = from[i], inkRow[2 * i + 1] = to[i];
        if (tint.a != 255 || stepU == 0) continue;  // an opaque tint keeps opaque texels opaque
        // Columns whose every tap is an opaque texel of both rows: u >> 16 in [solidFirst,
        // solidEnd - taps + 1), for each pair of their runs.
        for (int i = 0; i < 4; i += 2)
            for (int j = &a == &b ? i : 0; j < (&a == &b ? i + 1 : 4); j += 2) {
                const int64_t low = int64_t(std::max(a.solid[i], b.solid[j])) * 65536;
                const int64_t high = (int64_t(std::min(a.solid[i + 1], b.solid[j + 1])) - taps + 1) * 65536;
                if (low >= high) continue;
                int64_t i0, i1;
                if (stepU > 0) {
                    i0 = firstAtOrAbove(rowU, stepU, low), i1 = firstAtOrAbove(rowU, stepU, high);
                } else {
                    i0 = firstAtOrAbove(-rowU, -stepU, 1 - high), i1 = firstAtOrAbove(-rowU, -stepU, 1 - low);
                }
                i0 = std::max<int64_t>(i0, 0), i1 = std::min<int64_t>(i1, int64_t(spanEnd) - spanFirst);
                if (i0 < i1)
                    joinRun(spanFirst + static_cast<int>(i0), spanFirst + static_cast<int>(i1),
                            solid + 4 * (y - row0));
            }
    }
}

bool drawPictureQuad(Raster& target, const RasterPicture& picture, const PixelPoint corners[4],
                     const PixelPoint texels[4], Color4 tint, bool smooth, const PixelRect& clip,
                     const PixelRect& window, const RowRuns* holes, const RowRuns* ink) {
    if (tint.a == 0 || picture.pixels.empty()) return false;
    const QuadFrame q(corners, clip, window, holes, ink);
    if (!q.valid) return false;
    const TexelMap m(q, texels, picture.width, picture.height);
    // Thousands of texels per pixel: a picture shrunk to a speck, shown as nothing (and the fixed-point
    // stepping below stays in range).
    if (m.empty() || !(std::fabs(m.ux) < 4096 && std::fabs(m.vx) < 4096)) return false;
    const Modulation modulation(tint);
    const bool tinted = !modulation.identity();
    if (m.upright()) {
        tinted ? copyRows<true>(target, picture, q, m, modulation, clip)
               : copyRows<false>(target, picture, q, m, modulation, clip);
        return true;
    }
    const bool bilinear = smooth && !m.unitScale();
    if (m.axisAligned()) {
        withFlags(bilinear, tinted, [&](auto kSmooth, auto kTinted) {
            scaleRows<decltype(kSmooth)::value, decltype(kTinted)::value>(target, picture, q, m, modulation,
                                                                          clip);
        });
    } else {
        withFlags(bilinear, tinted, [&](auto kSmooth, auto kTinted) {
            drawRows<decltype(kSmooth)::value, decltype(kTinted)::value>(target, picture, q, m, modulation,
                                                                         clip);
        });
    }
    return true;
}

void compositeArea(Raster& target, const Raster& source, const PixelRect& area, uint8_t opacity,
                   const PixelRect& clip) {
    const PixelRect part = intersect(intersect(area, clip), {0, 0, std::min(target.width, source.width),
                                                             std::min(target.height, source.height)});
    if (part.empty() || opacity == 0) return;
    const uint32_t weight = opacity + (opacity >> 7);  // 0..255 to 0..256
    for (int y = part.y; y < part.y + part.h; ++y) {
        uint32_t* dst = target.pixels + static_cast<size_t>(y) * target.stride + part.x;
        const uint32_t* src = source.pixels + static_cast<size_t>(y) * source.stride + part.x;
        if (opacity == 255) {
            std::memcpy(dst, src, sizeof(uint32_t) * part.w);
            continue;
        }
        for (int x = 0; x < part.w; ++x) dst[x] = lerp(dst[x], src[x], weight) | 0xff000000u;
    }
}

}  // namespace zen::sdl
