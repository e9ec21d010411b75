// Font cache keyed by file and pixel size; SDL_ttf needs no window or video subsystem. A font file
// that cannot be used is named once and another font draws its text.
#include "engine/render/font_cache.h"

#include <SDL2/SDL_ttf.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "engine/file_locator.h"

namespace zen::sdl {

namespace {

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static auto* const cache = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *cache;
}

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool reported = false;
    if (!reported) {
        std::fprintf(stderr, "text: SDL_ttf cannot start: %s\n", TTF_GetError());
        reported = true;
    }
    return false;
}

unsigned long bigEndian(const std::string& bytes, size_t at, int length) {
    unsigned long value = 0;
    for (int i = 0; i < length; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The start of a font file (where its table directories are) and the file's size.
struct FontHead {
    std::string bytes;
    unsigned long long size = 0;
};

// Checks one font's table directory at `at`: every table it lists must be in the file. A truncated
// font opens and measures, but draws its glyphs blank.
std::string checkDirectory(const FontHead& head, size_t at) {
    const std::string& bytes = head.bytes;
    if (bytes.size() < at + 12) return "truncated";
    const unsigned long version = bigEndian(bytes, at, 4);
    if (version != 0x00010000 && version != 0x4f54544f /* OTTO */ && version != 0x74727565 /* true */)
        return "not a font";
    const unsigned long tables = bigEndian(bytes, at + 4, 2);
    if (bytes.size() < at + 12 + tables * 16) return "truncated";
    for (unsigned long i = 0; i < tables; ++i) {
        const size_t record = at + 12 + i * 16;
        const unsigned long long end = static_cast<unsigned long long>(bigEndian(bytes, record + 8, 4)) +
                                       bigEndian(bytes, record + 12, 4);
        if (end > head.size) return "truncated";
    }
    return "";
}

// Why the font file cannot be used ("" when it can). Only its directories are read.
std::string fontFault(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "cannot be read";
    FontHead head;
    head.size = static_cast<unsigned long long>(in.tellg());
    if (head.size == 0) return "empty file";
    head.bytes.resize(static_cast<size_t>(std::min<unsigned long long>(head.size, 1 << 16)));
    in.seekg(0);
    if (!in.read(&head.bytes[0], static_cast<std::streamsize>(head.bytes.size()))) return "cannot be read";
    std::string fault;
    if (head.bytes.size() >= 12 && head.bytes.compare(0, 4, "ttcf") == 0) {
        const unsigned long faces = bigEndian(head.bytes, 8, 4);
        if (faces == 0 || head.bytes.size() < 12 + faces * 4) return "not a font";
        for (unsigned long i = 0; i < faces && fault.empty(); ++i)
            fault = checkDirectory(head, bigEndian(head.bytes, 12 + i * 4, 4));
    } else {
        fault = checkDirectory(head, 0);
    }
    if (fault == "truncated") fault = "truncated at " + std::to_string(head.size) + " bytes";
    return fault;
}

// Fonts to draw with instead of a broken one: those beside it (the game's own), then the system's.
std::vector<std::string> standInFonts(const std::string& broken) {
    std::vector<std::string> found;
    const size_t slash = broken.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : broken.substr(0, slash);
    if (DIR* listing = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            const size_t dot = name.rfind('.');
            const std::string type = dot == std::string::npos ? "" : name.substr(dot);
            const std::string path = directory + "/" + name;
            if ((type == ".ttf" || type == ".ttc" || type == ".otf") && path != broken) found.push_back(path);
        }
        closedir(listing);
    }
    std::sort(found.begin(), found.end());
    found.push_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    found.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return found;
}

// The file that draws the text of `fontPath`: itself, or a stand-in when it cannot be used (said once).
const std::string& drawingFont(const std::string& fontPath) {
    static auto* const chosen = new std::map<std::string, std::string>();
    auto known = chosen->find(fontPath);
    if (known != chosen->end()) return known->second;
    std::string& use = (*chosen)[fontPath] = fontPath;
    // A file that is not there is the caller's to report (a missing asset); one that is there but
    // broken would otherwise leave its text blank without a word.
    if (access(fontPath.c_str(), F_OK) != 0) return use;
    const std::string fault = fontFault(fontPath);
    if (fault.empty()) return use;
    use.clear();
    for (const std::string& candidate : standInFonts(fontPath)) {
        if (fontFault(candidate).empty()) {
            use = candidate;
            break;
        }
    }
    reportMissingAsset(fontPath, fault + (use.empty() ? "; no font to draw its text with"
                                                      : "; its text is drawn with " + use));
    return use;
}

}  // namespace

TTF_Font* openFont(const std::string& fontPath, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(fontPath, pixelSize);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* font = nullptr;
    if (!fontPath.empty() && ensureTtf()) {
        const std::string& drawing = drawingFont(fontPath);
        if (!drawing.empty()) font = TTF_OpenFont(drawing.c_str(), pixelSize);
    }
    // Kerning keeps measured and drawn widths equal: both go through the same font object settings.
    if (font) TTF_SetFontKerning(font, 1);
    fonts()[key] = font;
    return font;
}

void closeAllFonts() {
    for (auto& entry : fonts())
        if (entry.second) TTF_CloseFont(entry.second);
    fonts().clear();
}

}  // namespace zen::sdl
