// SDL2_image opened on its first use instead of at start: the game's own pictures are PNG files read
// by libpng, so a window's first frame needs none of its half-dozen codec libraries. The IMG_
// functions the engine and its tests use are defined here and call the library's own.
#ifndef __EMSCRIPTEN__  // the page links SDL2_image
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/render/lazy_library.h"

namespace {

zen::sdl::LazyLibrary& images() {
    static zen::sdl::LazyLibrary library("libSDL2_image-2.0.so.0");
    return library;
}

}  // namespace

extern "C" {

SDL_Surface* IMG_Load(const char* file) {
    static const auto real = images().function(&IMG_Load, "IMG_Load");
    return real ? real(file) : nullptr;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    static const auto real = images().function(&IMG_SavePNG, "IMG_SavePNG");
    return real ? real(surface, file) : -1;
}

}  // extern "C"
#endif
