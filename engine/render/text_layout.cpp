// Word and CJK line breaking measured with SDL_ttf at the point size.
#include "engine/render/text_layout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/font_cache.h"

namespace zen::sdl {

namespace {

// A piece that may not be split at a line end (a word, or one CJK character with any closing
// punctuation after it), with the blanks written before it.
struct Token {
    std::string separator;
    std::string text;
};

// Decodes the code point at `pos` and advances `pos`; malformed bytes count as one character.
char32_t nextCodePoint(const std::string& s, size_t& pos) {
    auto byte = static_cast<unsigned char>(s[pos]);
    int length = byte < 0x80           ? 1
                 : (byte >> 5) == 0x6  ? 2
                 : (byte >> 4) == 0xE  ? 3
                 : (byte >> 3) == 0x1E ? 4
                                       : 1;
    if (pos + length > s.size()) length = 1;
    char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
    for (int i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    pos += length;
    return cp;
}

bool isCjk(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Punctuation that must not begin a line: it stays with the character before it.
bool isClosingPunctuation(char32_t cp) {
    static const char32_t closing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF09,
                                       0x300D, 0x300F, 0x3011, 0x300B, 0x3009, 0x2019, 0x201D, 0x2026};
    return std::find(std::begin(closing), std::end(closing), cp) != std::end(closing);
}

std::vector<Token> tokenize(const std::string& paragraph) {
    std::vector<Token> tokens;
    std::string separator;
    bool inWord = false;  // the last token is a Latin word still being extended
    size_t pos = 0;
    while (pos < paragraph.size()) {
        size_t start = pos;
        char32_t cp = nextCodePoint(paragraph, pos);
        std::string ch = paragraph.substr(start, pos - start);
        if (cp == ' ' || cp == '\t') {
            // Fonts have no glyph for a tab (it would draw as a box): it indents like four blanks.
            separator += cp == '\t' ? std::string(4, ' ') : ch;
            inWord = false;
        } else if (isClosingPunctuation(cp) && !tokens.empty() && separator.empty()) {
            tokens.back().text += ch;
            inWord = false;
        } else if (isCjk(cp)) {
            tokens.push_back({separator, ch});
            separator.clear();
            inWord = false;
        } else if (inWord && separator.empty()) {
            tokens.back().text += ch;
            // A line may break after a colon inside a word ("Skill:Description" texts have no blank).
            if (cp == ':') inWord = false;
        } else {
            tokens.push_back({separator, ch});
            separator.clear();
            inWord = true;
        }
    }
    if (!separator.empty()) tokens.push_back({separator, ""});
    return tokens;
}

class LineBreaker {
  public:
    LineBreaker(TTF_Font* fontValue, float scaleValue, float wrapValue, TextLayout& out)
        : font(fontValue), scale(scaleValue), wrapWidth(wrapValue), layout(out) {}

    void addParagraph(const std::string& paragraph) {
        line.clear();
        bool first = true;
        for (const Token& token : tokenize(paragraph)) {
            // Blanks at the start of a paragraph are kept (indentation); at a wrapped line's start they go.
            std::string candidate = line.empty() && !first ? token.text : line + token.separator + token.text;
            first = false;
            if (token.text.empty()) {
                // Trailing blanks never open a line of their own.
                if (fits(candidate)) line = candidate;
                continue;
            }
            if (line.empty() || fits(candidate)) {
                line = candidate;
                if (!fits(line)) splitLongLine();
                continue;
            }
            finishLine();
            line = token.text;
            if (!fits(line)) splitLongLine();
        }
        finishLine();
    }

  private:
    float measure(const std::string& text) const {
        int width = 0, height = 0;
        if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
        return width * scale;
    }

    bool fits(const std::string& text) const { return wrapWidth <= 0 || measure(text) <= wrapWidth + 0.01f; }

    // A piece wider than the line is broken between characters, at least one character per line.
    void splitLongLine() {
        std::string rest = line;
        line.clear();
        size_t pos = 0;
        while (pos < rest.size()) {
            size_t start = pos;
            nextCodePoint(rest, pos);
            std::string candidate = line + rest.substr(start, pos - start);
            if (!line.empty() && !fits(candidate)) {
                finishLine();
                candidate = rest.substr(start, pos - start);
            }
            line = candidate;
        }
    }

    void finishLine() {
        const size_t blanks = line.find_first_not_of(' ');
        const float width = measure(line);
        layout.lines.push_back(
            {line, width, blanks == std::string::npos ? width : measure(line.substr(0, blanks))});
        line.clear();
    }

    TTF_Font* font;
    float scale;
    float wrapWidth;
    TextLayout& layout;
    std::string line;
};

}  // namespace

TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text, float wrapWidth) {
    TextLayout layout;
    int pointSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    TTF_Font* font = openFont(fontPath, pointSize);
    if (!font) {
        layout.fontFound = false;
        return layout;
    }
    // Fonts open at whole sizes; a fractional size scales the whole-size metrics.
    float scale = fontSize > 0 ? fontSize / pointSize : 0;
    layout.lineHeight = TTF_FontLineSkip(font) * scale;
    if (text.empty()) return layout;

    LineBreaker breaker(font, scale, wrapWidth, layout);
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        breaker.addParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float width = 0;
    for (const TextLine& line : layout.lines) width = std::max(width, line.width);
    layout.size = Size(width, layout.lines.size() * layout.lineHeight);
    return layout;
}

}  // namespace zen::sdl
