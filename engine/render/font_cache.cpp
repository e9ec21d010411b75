// Font cache keyed by file and pixel size; SDL_ttf needs no window or video subsystem.
#include "engine/render/font_cache.h"

#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <map>
#include <utility>

namespace zen::sdl {

namespace {

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static auto* const cache = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *cache;
}

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool reported = false;
    if (!reported) {
        std::fprintf(stderr, "text: SDL_ttf cannot start: %s\n", TTF_GetError());
        reported = true;
    }
    return false;
}

}  // namespace

TTF_Font* openFont(const std::string& fontPath, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(fontPath, pixelSize);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* font = (!fontPath.empty() && ensureTtf()) ? TTF_OpenFont(fontPath.c_str(), pixelSize) : nullptr;
    // Kerning keeps measured and drawn widths equal: both go through the same font object settings.
    if (font) TTF_SetFontKerning(font, 1);
    fonts()[key] = font;
    return font;
}

void closeAllFonts() {
    for (auto& entry : fonts())
        if (entry.second) TTF_CloseFont(entry.second);
    fonts().clear();
}

}  // namespace zen::sdl
