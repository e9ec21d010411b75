// PNG files read straight into premultiplied pictures and screenshots written by libpng: the same
// pixels as SDL_image gives, for every kind of PNG, and damaged files refused.
#include "engine/render/png_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_path.h"

namespace {

using zen::sdl::RasterPicture;

// A picture of every kind of pixel: opaque, clear, translucent, in rows and columns that differ.
uint8_t channel(int x, int y, int c) {
    // Alpha goes by rows in a cycle of four: row 0 is opaque, row 1 clear, and rows 2 and 3 vary
    // along x, so (1, 2) gets 37 + 22 = 59. One picture thus holds both wholly opaque rows and
    // rows that need blending.
    if (c == 3) return y % 4 == 0 ? 255 : y % 4 == 1 ? 0 : static_cast<uint8_t>((x * 37 + y * 11) & 255);
    // Each colour has its own steps in x and y, so swapped channels or shifted pixels change the
    // values. At (2, 1) red is 78 + 35 = 113, green 104 + 30 + 50 = 184 and blue 130 + 25 + 100 =
    // 255; larger sums wrap at 256.
    return static_cast<uint8_t>((x * (c + 3) * 13 + y * (7 - c) * 5 + c * 50) & 255);
}

// One way of encoding the same picture. `depth` is bits per channel and must be 8 or 16, since
// writePng counts whole bytes; `filters` is a mask of libpng's PNG_FILTER_ flags, and with several
// set libpng chooses among them for each row.
struct Kind {
    const char* name;
    int colorType, depth, interlace, filters;
};

// Writes the test picture as that kind of PNG with libpng.
void writePng(const std::string& path, const Kind& kind, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kind.filters);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colorType, kind.interlace,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The channel count follows from the colour type set in the header: 1 for grey, 2 with alpha,
    // 3 for RGB, 4 for RGBA. A 16-bit RGBA row of 37 pixels takes 37 * 4 * 2 = 296 bytes.
    const int channels = png_get_channels(png, info), bytes = kind.depth / 8;
    std::vector<std::vector<uint8_t>> rows(height, std::vector<uint8_t>(width * channels * bytes));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Grey pictures take the red channel; alpha is always the last channel.
                const int source = (c == channels - 1 && channels % 2 == 0) ? 3 : (channels <= 2 ? 0 : c);
                const uint8_t value = channel(x, y, source);
                // A 16-bit sample repeats the byte, so 0x7b becomes 0x7b7b. It comes back as 0x7b
                // whether a reader drops the low byte or scales with rounding, and byte order
                // makes no difference.
                for (int b = 0; b < bytes; ++b) rows[y][(x * channels + c) * bytes + b] = value;
            }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes the whole picture at once because Adam7 goes over the rows in several passes, which
    // this call handles itself. The pointers refer into `rows`, which must not be resized before
    // it returns.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The picture the software renderer made of the file before: SDL_image, then premultiplied.
RasterPicture throughSdlImage(const std::string& path) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    EXPECT_NE(decoded, nullptr) << IMG_GetError();
    // A failed load gives an empty picture, which the caller's size comparison then reports.
    if (!decoded) return {};
    RasterPicture picture = zen::sdl::premultipliedPicture(decoded);
    SDL_FreeSurface(decoded);
    return picture;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    // Stream buffer iterators copy every byte, whitespace included. A file that cannot be opened
    // gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller reads it. Opening also truncates, so nothing of a longer earlier case remains.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(PngFile, EveryKindReadsAsSdlImageReadsIt) {
    const Kind kinds[] = {
        {"RGBA, no filter", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE},
        {"RGBA, sub", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_SUB},
        {"RGBA, up", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_UP},
        {"RGBA, average", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_AVG},
        {"RGBA, Paeth", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_PAETH},
        {"RGBA, adaptive", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, PNG_ALL_FILTERS},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, PNG_ALL_FILTERS},
    };
    const std::string path = scratchPath("kind.png");
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // 37 x 23 is a multiple of neither 4 nor 8, which leaves odd pixels at the row ends and
        // incomplete 8 x 8 Adam7 blocks at the edges.
        writePng(path, kind, 37, 23);
        const RasterPicture expected = throughSdlImage(path);
        RasterPicture picture;
        ASSERT_TRUE(zen::sdl::readPremultipliedPng(path, picture));
        EXPECT_EQ(picture.width, 37);
        EXPECT_EQ(picture.height, 23);
        // Must stop the test on a mismatch, as the loop below indexes both vectors by this size.
        ASSERT_EQ(picture.pixels.size(), expected.pixels.size());
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            ASSERT_EQ(picture.pixels[i], expected.pixels[i]) << "pixel " << i % 37 << "," << i / 37;
        EXPECT_EQ(picture.opaque, expected.opaque);
        EXPECT_EQ(picture.opaqueRows, expected.opaqueRows);
    }
    std::remove(path.c_str());
}

TEST(PngFile, DamagedOrOtherFilesAreRefused) {
    const std::string good = scratchPath("good.png"), bad = scratchPath("bad.png");
    writePng(good, {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, PNG_FILTER_NONE}, 64, 32);
    const std::vector<uint8_t> bytes = fileBytes(good);
    // Signature, IHDR chunk and the first IDAT chunk's opening take 8 + 25 + 8 = 41 bytes. Above
    // 100 bytes the middle lies at 50 or later, so the cut and the flipped bit both come after an
    // intact header.
    ASSERT_GT(bytes.size(), 100u);
    std::vector<uint8_t> flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x40;  // inside the pixel data: its chunk's CRC no longer matches
    const struct {
        const char* name;
        std::vector<uint8_t> content;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"a byte changed", flipped},
        {"no PNG", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(bad, c.content);
        RasterPicture picture;
        EXPECT_FALSE(zen::sdl::readPremultipliedPng(bad, picture));
        // Refusal must also leave no partly decoded pixels behind; the cut file still has a valid
        // header and some data.
        EXPECT_TRUE(picture.pixels.empty());
    }
    RasterPicture picture;
    EXPECT_FALSE(zen::sdl::readPremultipliedPng(scratchPath("missing.png"), picture));
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

TEST(PngFile, ScreenshotsHoldTheFramesPixels) {
    const int width = 45, height = 17;
    std::vector<uint32_t> frame(width * height);
    std::vector<uint8_t> rgb(width * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t r = channel(x, y, 0), g = channel(x, y, 1), b = channel(x, y, 2);
            // Pixel (0, 0) has red 0, green 50 and blue 100, giving 0x5a003264. The 0x5a must not
            // reach the file as colour or alpha.
            frame[y * width + x] = 0x5a000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;  // unused byte set
            uint8_t* p = &rgb[(y * width + x) * 3];
            p[0] = r, p[1] = g, p[2] = b;
        }
    const std::string path = scratchPath("shot.png");
    const struct {
        const char* name;
        const void* pixels;
        int pitch;
        zen::sdl::PngRowFormat format;
    } cases[] = {{"32-bit frame", frame.data(), width * 4, zen::sdl::PngRowFormat::XRGB32},
                 {"24-bit rows", rgb.data(), width * 3, zen::sdl::PngRowFormat::RGB24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(zen::sdl::writeRgbPng(path, c.pixels, width, height, c.pitch, c.format, error)) << error;
        SDL_Surface* shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
        // Brings whatever layout SDL_image chose to one 0xAARRGGBB word per pixel, the order
        // `frame` uses.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(shot);
        ASSERT_NE(argb, nullptr);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The pitch is in bytes and may include padding, so the row step is pitch / 4
                // rather than the width.
                const uint32_t p = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
                // Both cases compare with `frame`, since `rgb` holds the same colours. The top
                // byte must read 0xff, so 0x5a003264 is expected back as 0xff003264.
                ASSERT_EQ(p, 0xff000000u | (frame[y * width + x] & 0xffffffu)) << x << "," << y;
            }
        SDL_FreeSurface(argb);
    }
    std::remove(path.c_str());
    std::string error;
    // The directory does not exist, so the file cannot be created; the call has to return false
    // and put a message in `error`, which starts empty here.
    EXPECT_FALSE(zen::sdl::writeRgbPng("/nonexistent-dir/shot.png", frame.data(), width, height, width * 4,
                                       zen::sdl::PngRowFormat::XRGB32, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
