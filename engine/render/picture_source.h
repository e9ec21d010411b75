// Pixels both SDL renderers start from: decoded picture files and rendered lines of text.
#pragma once

#include <string>

#include "engine/geometry.h"

struct SDL_Surface;

namespace zen::sdl {

/// The picture file decoded to 32-bit ARGB (straight alpha), or null when it does not decode; `opaque`
/// tells whether every pixel is fully opaque. The caller frees the surface.
SDL_Surface* loadPicture(const std::string& path, bool& opaque);

/// One line of UTF-8 text in `color` (alpha ignored) at `pixelSize`, as 32-bit ARGB with the glyphs'
/// coverage in alpha; null when the font cannot be opened or the text is empty. The caller frees it.
SDL_Surface* renderTextLine(const std::string& fontPath, int pixelSize, const std::string& text,
                            Color4 color);

}  // namespace zen::sdl
