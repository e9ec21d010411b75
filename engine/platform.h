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
/// Vertical alignment of the text block inside a label's box.
enum class VAlign { TOP, CENTER, BOTTOM };

/// Seconds and microseconds since 1970, like the C library's timeval.
struct TimeOfDay {
    /// Whole seconds since 1970.
    long long seconds = 0;
    /// Fraction of the second, 0..999999.
    long microseconds = 0;
};

/// One laid-out line of text: its UTF-8 content and width in points.
struct TextLine {
    /// The line's UTF-8 content.
    std::string text;
    /// Width of the line in points.
    float width = 0;
    /// Width of the blanks the line begins with (a paragraph's indentation), points; a centred line
    /// is centred on what follows them.
    float indent = 0;
};

/// Text measured with a real font: line boxes in points. Line height comes from the font.
struct TextLayout {
    /// Lines from top to bottom.
    std::vector<TextLine> lines;
    /// Distance between baselines in points.
    float lineHeight = 0;
    /// Width of the widest line and height of all lines, points.
    Size size;
    /// False when the font file is missing; the layout is then empty.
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
/// Installs the host's platform (not owned; it must outlive the app).
void setPlatform(Platform* p);

/// Shows the modal box through the platform ("Assert error" boxes go through here).
void showMessageBox(const std::string& title, const std::string& text);

}  // namespace zen
