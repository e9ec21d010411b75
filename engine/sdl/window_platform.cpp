// Window host services.
#include "engine/sdl/window_platform.h"

#include <SDL2/SDL.h>
#include <sys/time.h>

#include <cstdio>

#include "engine/audio_player.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/text_layout.h"

namespace zen::sdl {

// Answers the engine's clock, message box, text and audio requests with SDL and system calls. The
// audio player is owned here, while attach only borrows the window and renderer, so renderer() is
// null until attach has run.
WindowPlatform::WindowPlatform(bool chineseValue, std::unique_ptr<AudioPlayer> audio)
    : chinese(chineseValue), audioPlayer(std::move(audio)) {}

WindowPlatform::~WindowPlatform() = default;

void WindowPlatform::attach(SDL_Window* windowValue, SdlRenderer* rendererValue) {
    window = windowValue;
    windowRenderer = rendererValue;
}

TimeOfDay WindowPlatform::timeOfDay() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // The second value is microseconds within the current second, 0 to 999999.
    return {static_cast<long long>(now.tv_sec), static_cast<long>(now.tv_usec)};
}

void WindowPlatform::showMessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), window);
}

TextLayout WindowPlatform::layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                                      float wrapWidth) {
    // The sdl:: prefix matters: a bare layoutText would find this member and call itself without
    // end.
    return sdl::layoutText(fontPath, fontSize, text, wrapWidth);
}

Renderer* WindowPlatform::renderer() {
    return windowRenderer;
}

}  // namespace zen::sdl
