// The headless host's platform services: virtual clock, stderr message box, real font metrics, the
// virtual audio player, and an offscreen renderer only when pictures are wanted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/virtual_audio_player.h"
#include "engine/platform.h"

namespace zen {

namespace sdl {
class SdlRenderer;
}

/// Time of day starts at 2026-01-01T00:00:00Z and moves only with advanceClock (0.02 s per frame).
class HeadlessPlatform : public Platform {
  public:
    /// 2026-01-01T00:00:00Z in seconds since 1970.
    static constexpr long long kClockStart = 1767225600;

    explicit HeadlessPlatform(bool chinese = false);
    ~HeadlessPlatform() override;

    bool isLanguageChinese() override { return chinese; }
    void setLanguageChinese(bool value) { chinese = value; }
    TimeOfDay timeOfDay() override;
    /// Moves the virtual clock on.
    void advanceClock(double seconds);
    /// Seconds the clock has moved since the start.
    double getClockSeconds() const { return clockMicroseconds / 1e6; }
    /// Writes "TITLE: TEXT" on stderr and remembers it.
    void showMessageBox(const std::string& title, const std::string& text) override;
    /// Every box shown so far, as "TITLE: TEXT".
    const std::vector<std::string>& getMessages() const { return messages; }
    TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                          float wrapWidth) override;
    /// The offscreen renderer while a screenshot is drawn, else null: frames that nobody sees are not
    /// drawn.
    Renderer* renderer() override;
    AudioPlayer* audio() override { return &audioPlayer; }
    VirtualAudioPlayer& getAudio() { return audioPlayer; }

    /// Makes the offscreen renderer at the view's frame size (for screenshots); false when SDL cannot
    /// make a software renderer.
    bool enableDrawing();
    bool isDrawingEnabled() const { return offscreen != nullptr; }
    /// The offscreen renderer (null until enableDrawing), for drawing frames by hand.
    sdl::SdlRenderer* getOffscreenRenderer() { return offscreen.get(); }
    /// Draws the running scene now and writes it as PNG (enabling drawing first if needed).
    bool saveScreenshot(const std::string& path);

  private:
    bool chinese;
    long long clockMicroseconds = 0;
    std::vector<std::string> messages;
    VirtualAudioPlayer audioPlayer;
    std::unique_ptr<sdl::SdlRenderer> offscreen;
    bool drawingShot = false;
};

}  // namespace zen
