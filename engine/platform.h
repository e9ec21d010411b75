// Services every host provides to the core: language, time of day, message box, text metrics,
// and (optionally) a renderer. A new port fills in one Platform and hands it to setPlatform().
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace zen {

class Renderer;
class AudioPlayer;

/// Text alignment inside a label's box.
enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

/// Seconds and microseconds since 1970, like the C library's timeval.
struct TimeOfDay {
    long long seconds = 0;
    long microseconds = 0;
};

/// One laid-out line of text: its UTF-8 content and width in points.
struct TextLine {
    std::string text;
    float width = 0;
};

/// Text measured with a real font: line boxes in points. Line height comes from the font.
struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    Size size;
    bool fontFound = true;
};

/// Everything a backend must provide.
class Platform {
public:
    virtual ~Platform() = default;
    /// True when the device language is Chinese.
    virtual bool isLanguageChinese() = 0;
    /// Wall clock on the window host; a virtual clock (fixed start, advancing per frame) headless.
    virtual TimeOfDay timeOfDay() = 0;
    /// A modal message box; the headless host writes "TITLE: TEXT" on stderr and goes on.
    virtual void showMessageBox(const std::string& title, const std::string& text) = 0;
    /// Measures UTF-8 text in the TTF file (full path) at `fontSize` points; wraps at `wrapWidth`
    /// points when it is greater than 0.
    virtual TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                                  float wrapWidth) = 0;
    /// The renderer drawing frames now, or null when nothing is drawn (headless without screenshot).
    virtual Renderer* renderer() = 0;
    /// The audio player of this host (never null: headless hosts give a virtual one).
    virtual AudioPlayer* audio() = 0;
};

/// The current platform; the host installs it before launching the app.
Platform* platform();
void setPlatform(Platform* p);

/// Shows the modal box through the platform ("Assert error" boxes go through here).
void showMessageBox(const std::string& title, const std::string& text);

}  // namespace zen
