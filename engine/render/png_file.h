// PNG files through libpng: pictures decoded straight into premultiplied rows, and screenshots
// written straight from the frame's rows.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/raster.h"

namespace zen::sdl {

/// Decodes the PNG file at `path` (any colour type, depth or interlacing) into `picture`,
/// premultiplied, with its opaque rows marked. False when the file is not a PNG (the caller may try
/// other decoders) or is damaged; `picture` is then empty.
bool readPremultipliedPng(const std::string& path, RasterPicture& picture);

/// How the rows handed to writeRgbPng hold a pixel.
enum class PngRowFormat {
    XRGB32,  // 32-bit 0xXXRRGGBB words (the software renderer's frame)
    RGB24,   // bytes R, G, B
};

/// Writes `width` x `height` pixels (rows `pitch` bytes apart) to `path` as an 8-bit RGB PNG without
/// alpha. False, with the reason in `error`, when the file cannot be written.
bool writeRgbPng(const std::string& path, const void* pixels, int width, int height, int pitch,
                 PngRowFormat format, std::string& error);

}  // namespace zen::sdl
