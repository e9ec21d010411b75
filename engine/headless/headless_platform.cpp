// Headless platform services on the virtual clock.
#include "engine/headless/headless_platform.h"

#include <cmath>
#include <cstdio>

#include "engine/director.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/text_layout.h"

namespace zen {

// Provides the platform services without a device: time moves when advanceClock is called, message
// boxes go to stderr and a list, and drawing goes to an offscreen SDL renderer made on first need.
// That renderer is exposed through renderer() just while saveScreenshot draws.
HeadlessPlatform::HeadlessPlatform(bool chineseLanguage) : chinese(chineseLanguage) {}

HeadlessPlatform::~HeadlessPlatform() = default;

TimeOfDay HeadlessPlatform::timeOfDay() {
    TimeOfDay now;
    // Splits the count into whole seconds and a remainder: 1020000 microseconds give kClockStart +
    // 1 and 20000.
    now.seconds = kClockStart + clockMicroseconds / 1000000;
    now.microseconds = static_cast<long>(clockMicroseconds % 1000000);
    return now;
}

void HeadlessPlatform::advanceClock(double seconds) {
    // Rounding stops float error from building up: 0.02f is slightly below 0.02, yet adds exactly
    // 20000. Zero and negative steps are ignored, so time cannot run backwards.
    if (seconds > 0) clockMicroseconds += std::llround(seconds * 1e6);
}

void HeadlessPlatform::showMessageBox(const std::string& title, const std::string& text) {
    std::string line = title + ": " + text;
    std::fprintf(stderr, "%s\n", line.c_str());
    messages.push_back(std::move(line));
}

TextLayout HeadlessPlatform::layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                                        float wrapWidth) {
    return sdl::layoutText(fontPath, fontSize, text, wrapWidth);
}

Renderer* HeadlessPlatform::renderer() {
    return drawingShot ? offscreen.get() : nullptr;
}

bool HeadlessPlatform::enableDrawing() {
    // The first success fixes the picture size; a later change of frame size does not resize this
    // renderer.
    if (offscreen) return true;
    const Size frame = ScreenView::shared().getFrameSize();
    offscreen = sdl::SdlRenderer::createOffscreen(static_cast<int>(std::lround(frame.width)),
                                                  static_cast<int>(std::lround(frame.height)));
    if (!offscreen) std::fprintf(stderr, "cannot draw offscreen: no software renderer\n");
    return offscreen != nullptr;
}

bool HeadlessPlatform::saveScreenshot(const std::string& path) {
    if (!enableDrawing()) return false;
    // The scene reaches the renderer through the platform while it draws (clipping does).
    drawingShot = true;
    Director::shared().drawScene(*offscreen);
    drawingShot = false;
    return offscreen->savePng(path);  // which says why when it cannot
}

}  // namespace zen
