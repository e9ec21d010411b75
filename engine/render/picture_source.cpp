// Decoding with SDL_image and glyph rendering with SDL_ttf.
#include "engine/render/picture_source.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>

#include "engine/render/font_cache.h"

namespace zen::sdl {

SDL_Surface* loadPicture(const std::string& path, bool& opaque) {
    opaque = false;
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion made a separate surface, so the decoded one is freed before the null check
    // and a failed conversion leaks nothing.
    SDL_FreeSurface(decoded);
    if (!argb) return nullptr;
    opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        // `pitch` counts bytes and may exceed w * 4, so the row offset is added to a byte pointer
        // before the cast.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 255) {
                // The break leaves this row; the outer loop then stops on its own `opaque` test.
                opaque = false;
                break;
            }
    }
    return argb;
}

SDL_Surface* renderTextLine(const std::string& fontPath, int pixelSize, const std::string& text,
                            Color4 color) {
    // The font stays owned by the cache, so it is not closed here.
    TTF_Font* font = text.empty() ? nullptr : openFont(fontPath, pixelSize);
    if (!font) return nullptr;
    // Alpha is fixed at 255, so the surface's alpha holds glyph coverage alone whatever `color.a`
    // is.
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    return argb;
}

}  // namespace zen::sdl
