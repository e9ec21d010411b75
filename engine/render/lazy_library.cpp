// Shared libraries opened on first use, with the loader's reason when they cannot be.
#include "engine/render/lazy_library.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace zen::sdl {

LazyLibrary::LazyLibrary(const char* sonameValue) : soname(sonameValue) {}

bool LazyLibrary::open() {
    std::call_once(opening, [this] {
        // Bound whole as it opens, as the executable is (-z now).
        handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        const char* why = handle ? nullptr : dlerror();
        if (!handle) error = why ? why : std::string(soname) + ": cannot be opened";
    });
    if (!handle) SDL_SetError("%s", error.c_str());
    return handle != nullptr;
}

void* LazyLibrary::symbol(const char* name) {
    if (!open()) return nullptr;
    void* found = dlsym(handle, name);
    if (!found) {
        const char* why = dlerror();
        SDL_SetError("%s: %s", soname, why ? why : name);
    }
    return found;
}

}  // namespace zen::sdl
