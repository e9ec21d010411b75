// The platform services of the window host: real clock, SDL message box, SDL_ttf text, the window's
// renderer and the mixer.
#pragma once

#include <memory>
#include <string>

#include "engine/platform.h"

struct SDL_Window;

namespace zen::sdl {

class SdlRenderer;

/// Platform of a desktop window. Does not own the renderer (the window backend does).
class WindowPlatform : public Platform {
  public:
    WindowPlatform(bool chinese, std::unique_ptr<AudioPlayer> audio);
    ~WindowPlatform() override;

    /// The window and renderer that message boxes and drawing use (null for none).
    void attach(SDL_Window* window, SdlRenderer* renderer);

    bool isLanguageChinese() override { return chinese; }
    TimeOfDay timeOfDay() override;
    /// Writes "TITLE: TEXT" on stderr, then shows the box over the window and waits for it to close.
    void showMessageBox(const std::string& title, const std::string& text) override;
    TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                          float wrapWidth) override;
    Renderer* renderer() override;
    AudioPlayer* audio() override { return audioPlayer.get(); }

  private:
    bool chinese;
    std::unique_ptr<AudioPlayer> audioPlayer;
    SDL_Window* window = nullptr;
    SdlRenderer* windowRenderer = nullptr;
};

}  // namespace zen::sdl
