// Text measuring with SDL_ttf: line breaking and line boxes in design points, without any window.
#pragma once

#include <string>

#include "engine/platform.h"

namespace zen::sdl {

/// Lays out UTF-8 text in the TTF file at `fontSize` points: explicit "\n" breaks, and when `wrapWidth`
/// is greater than 0, breaks between words (anywhere between CJK characters; inside a word only when it
/// is wider than a line). Widths do not depend on the frame's pixel scale. A font that cannot be opened
/// yields `fontFound` false and no lines.
TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text, float wrapWidth);

}  // namespace zen::sdl
