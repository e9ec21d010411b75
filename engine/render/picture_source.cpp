// Decoding with SDL_image and glyph rendering with SDL_ttf.
#include "engine/render/picture_source.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>

#include "engine/output_file.h"
#include "engine/render/font_cache.h"

namespace zen::sdl {

namespace {

// An SDL stream that appends what is written to a string, so the encoded file is checked as it is
// written out.
std::string& streamBytes(SDL_RWops* stream) {
    return *static_cast<std::string*>(stream->hidden.unknown.data1);
}
size_t appendBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    streamBytes(stream).append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 streamSize(SDL_RWops* stream) {
    return static_cast<Sint64>(streamBytes(stream).size());
}
Sint64 streamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    // Only "where am I" is asked for; the stream is always at its end.
    return offset == 0 && whence != RW_SEEK_SET ? streamSize(stream) : -1;
}
size_t readNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int closeStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool writeScreenshot(SDL_Surface* shot, const std::string& path) {
    std::string bytes, why;
    SDL_RWops* stream = shot ? SDL_AllocRW() : nullptr;
    bool encoded = false;
    if (stream) {
        stream->hidden.unknown.data1 = &bytes;
        stream->write = appendBytes;
        stream->size = streamSize;
        stream->seek = streamSeek;
        stream->read = readNothing;
        stream->close = closeStream;
        encoded = IMG_SavePNG_RW(shot, stream, 1) == 0;
    }
    if (!encoded) why = SDL_GetError();
    if (encoded && writeOutputFile(path, bytes, why)) return true;
    std::fprintf(stderr, "screenshot: cannot write %s: %s\n", path.c_str(), why.c_str());
    return false;
}

SDL_Surface* loadPicture(const std::string& path, bool& opaque) {
    opaque = false;
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return nullptr;
    opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 255) {
                opaque = false;
                break;
            }
    }
    return argb;
}

SDL_Surface* renderTextLine(const std::string& fontPath, int pixelSize, const std::string& text,
                            Color4 color) {
    TTF_Font* font = text.empty() ? nullptr : openFont(fontPath, pixelSize);
    if (!font) return nullptr;
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    return argb;
}

}  // namespace zen::sdl
