// A shared library opened on its first use instead of at start, for the libraries a first frame does
// not need (each one a process maps and binds delays the window).
#pragma once

#include <mutex>
#include <string>

namespace zen::sdl {

class LazyLibrary {
  public:
    /// `soname` as the dynamic loader looks it up, e.g. "libSDL2_mixer-2.0.so.0".
    explicit LazyLibrary(const char* soname);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// Opens the library with what it links (once, from any thread); false, with the reason in
    /// SDL_GetError, when it cannot be.
    bool open();

    /// The library's function `name`, typed as `declared` (the header's own declaration); null, with
    /// the reason in SDL_GetError, when the library or the function cannot be had.
    template <typename Function>
    Function function(Function declared, const char* name) {
        (void)declared;
        return reinterpret_cast<Function>(symbol(name));
    }

  private:
    void* symbol(const char* name);

    const char* soname;
    std::once_flag opening;
    void* handle = nullptr;
    std::string error;  // why it did not open
};

}  // namespace zen::sdl
