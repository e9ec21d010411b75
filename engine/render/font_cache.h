// Open TTF fonts shared by text measuring and text drawing, one per file and pixel size.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace zen::sdl {

/// The font file at `pixelSize` (at least 1), opened on first use and kept for the process; null when the
/// file cannot be opened (the failure is remembered too). Initialises SDL_ttf on first call.
TTF_Font* openFont(const std::string& fontPath, int pixelSize);

/// Closes every cached font (before shutting SDL_ttf down, or in tests).
void closeAllFonts();

}  // namespace zen::sdl
