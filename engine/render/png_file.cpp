// PNG files. The game's own pictures (8-bit RGBA, not interlaced) are inflated by libdeflate in one
// call, straight into the picture's own pixels, then unfiltered and premultiplied where they lie:
// zlib's inflate with libpng's row handling takes twice the time, and a new scene's first frame
// waits for its sheets. Any other PNG goes through libpng. Screenshots are written by libpng at
// zlib's fastest level with no row filter: the art is flat colour, so the files come out smaller
// than with adaptive filters at the default level, in a fraction of the time.
#include "engine/render/png_file.h"

#include <png.h>
#if defined(ZEN_WITH_LIBDEFLATE)
#include <libdeflate.h>
#endif

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zen::sdl {

namespace {

struct Failure {
    char message[256];
};

void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it by longjmp on an error. The picture's
// storage is sized by a call that has returned before any row is read.
bool decode(std::FILE* file, RasterPicture& picture, Failure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Every colour type becomes 8-bit B, G, R, A bytes: 0xAARRGGBB words on a little-endian machine.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    png_set_swap_alpha(png);
#else
    png_set_bgr(png);
#endif
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 || width > 1u << 14 ||
        height > 1u << 14)
        png_error(png, "unexpected picture size");
    picture.pixels.resize(static_cast<size_t>(width) * height);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png,
                         reinterpret_cast<png_bytep>(picture.pixels.data() + static_cast<size_t>(y) * width),
                         nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Only plain data lives in this frame: libpng leaves it by longjmp on an error.
bool encode(std::FILE* file, const unsigned char* pixels, int width, int height, int pitch,
            PngRowFormat format, Failure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (format == PngRowFormat::XRGB32) {
        // The words' unused byte is dropped as the rows go in.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#else
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#endif
    }
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * pitch);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

#if defined(ZEN_WITH_LIBDEFLATE)
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The PNG filters (none, sub, up, average, Paeth) undone on one row of `count` bytes, `bpp` bytes a
// pixel; `prior` is the row above unfiltered (null on the first row).
bool unfilterRow(int filter, uint8_t* row, const uint8_t* prior, size_t count, size_t bpp) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (size_t i = bpp; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2:
            if (prior)
                for (size_t i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < count; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0, up = prior ? prior[i] : 0;
                row[i] = static_cast<uint8_t>(row[i] + ((left + up) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < count; ++i) {
                const int a = i >= bpp ? row[i - bpp] : 0, b = prior ? prior[i] : 0;
                const int c = i >= bpp && prior ? prior[i - bpp] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                row[i] = static_cast<uint8_t>(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
            }
            return true;
        default:
            return false;
    }
}

// The fast path: an 8-bit RGBA, non-interlaced PNG with no chunk beyond the usual ones. False when
// the file is anything else (`handled` false: let libpng try) or is damaged (`handled` true).
bool inflateRgbaPng(const std::vector<uint8_t>& file, RasterPicture& picture, bool& handled) {
    handled = false;
    if (file.size() < 8 + 25 || png_sig_cmp(file.data(), 0, 8) != 0) return false;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> compressed;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        if (file.size() - at < 12) return handled = true, false;
        const uint32_t length = bigEndian32(&file[at]);
        if (length > file.size() - at - 12) return handled = true, false;
        const uint8_t* kind = &file[at + 4];
        const uint8_t* data = kind + 4;
        if (libdeflate_crc32(0, kind, length + 4) != bigEndian32(data + length)) return handled = true, false;
        const std::string name(reinterpret_cast<const char*>(kind), 4);
        if (at == 8) {
            // 8-bit RGBA, deflate, standard filters, not interlaced.
            if (name != "IHDR" || length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 ||
                data[11] != 0 || data[12] != 0)
                return false;
            width = bigEndian32(data), height = bigEndian32(data + 4);
            if (width == 0 || height == 0 || width > 1u << 14 || height > 1u << 14) return false;
        } else if (name == "IDAT") {
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        } else if (!(kind[0] & 0x20)) {
            return false;  // a critical chunk libpng knows what to do with
        }
        at += 12 + length;
    }
    handled = true;
    const size_t rowBytes = static_cast<size_t>(width) * 4, rawBytes = (rowBytes + 1) * height;
    // Inflated where the pixels end up: row y's bytes start y + 1 bytes after its pixels (after the
    // filter bytes of the rows before), so each row moves down into place without overtaking any
    // byte still to be read.
    picture.pixels.resize(static_cast<size_t>(width) * height + (height + 3) / 4);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(picture.pixels.data());
    size_t produced = 0;
    struct Decompressor {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        ~Decompressor() { libdeflate_free_decompressor(d); }
    };
    static thread_local Decompressor inflater;
    if (!inflater.d ||
        libdeflate_zlib_decompress(inflater.d, compressed.data(), compressed.size(), bytes, rawBytes,
                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != rawBytes)
        return false;
    // The row above, unfiltered, for the filters that read it (its own bytes are overwritten by then).
    std::vector<uint8_t> prior;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* raw = bytes + y * (rowBytes + 1);
        if (!unfilterRow(raw[0], raw + 1, y > 0 && !prior.empty() ? prior.data() : nullptr, rowBytes, 4))
            return false;
        const bool nextReadsAbove = y + 1 < height && raw[rowBytes + 1] >= 2;
        if (nextReadsAbove)
            prior.assign(raw + 1, raw + 1 + rowBytes);
        else
            prior.clear();
        // R, G, B, A bytes to 0xAARRGGBB words.
        uint32_t* out = picture.pixels.data() + static_cast<size_t>(y) * width;
        const uint8_t* in = raw + 1;
        for (uint32_t x = 0; x < width; ++x, in += 4)
            out[x] = uint32_t(in[3]) << 24 | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    picture.pixels.resize(static_cast<size_t>(width) * height);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    return true;
}

#endif

}  // namespace

bool readPremultipliedPng(const std::string& path, RasterPicture& picture) {
    picture = RasterPicture();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<uint8_t> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
        }
    }
    bool handled = false, ok = false;
#if defined(ZEN_WITH_LIBDEFLATE)
    ok = inflateRgbaPng(bytes, picture, handled);
#endif
    if (!handled && bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) {
        Failure failure{};
        std::rewind(file);
        picture = RasterPicture();
        ok = decode(file, picture, failure);
    }
    std::fclose(file);
    if (!ok) {
        picture = RasterPicture();
        return false;
    }
    premultiplyInPlace(picture);
    return true;
}

bool writeRgbPng(const std::string& path, const void* pixels, int width, int height, int pitch,
                 PngRowFormat format, std::string& error) {
    if (width <= 0 || height <= 0 || !pixels) {
        error = "no pixels";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    Failure failure{};
    errno = 0;
    bool ok = encode(file, static_cast<const unsigned char*>(pixels), width, height, pitch, format, failure);
    const int writeError = errno;
    // A failed write is told in the system's words (a full disk), not the encoder's.
    if (!ok && std::ferror(file) && writeError)
        error = std::strerror(writeError);
    else if (!ok)
        error = failure.message[0] ? failure.message : "out of memory";
    // A full disk may show only in the stream's error flag or at the last flush.
    if (ok && (std::fflush(file) != 0 || std::ferror(file))) {
        ok = false;
        error = std::strerror(errno ? errno : EIO);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}

}  // namespace zen::sdl
