// The settings of one run of the host, read from the command line (see `zorvant --help`).
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace zen {

/// Which pictures the launch uses: its own choice from screen and memory, or the one asked for.
enum class ART_CHOICE { AUTOMATIC, HD, STANDARD };

/// Everything the command line can set. Defaults are those of a plain `zorvant` start.
struct HostOptions {
    /// No window, no audio device, virtual clock at 0.02 s per frame, unpaced.
    bool headless = false;
    /// Frames to run before stopping; negative for no limit.
    long long frames = -1;
    std::string scriptPath;
    /// Where the run's input is written in script form (with @FRAME prefixes).
    std::string recordPath;
    /// The key-value store's file ("" for the host's default).
    std::string savePath;
    /// Where the scene dump is written at exit.
    std::string dumpPath;
    /// Where a PNG of the last frame is written at exit.
    std::string screenshotPath;
    /// The scene the app opens after its launch ("" for the normal start).
    std::string startScene;
    /// Device language: from --lang, else LC_ALL or LANG ("zh*" is Chinese).
    bool chinese = false;
    /// The frame size in pixels.
    Size windowPixels{960, 640};
    /// Device memory in MB the host part reports; 0 for the machine's own.
    int memoryMegabytes = 0;
    /// --art hd|standard; without it the launch decides.
    ART_CHOICE art = ART_CHOICE::AUTOMATIC;
    bool hasSeed = false;
    unsigned long seed = 0;
    /// The game's bot plays whatever game is on screen.
    bool autoplay = false;
    /// With autoplay: the bots play the whole progression from the save, round after round.
    bool campaign = false;
    /// Seconds the bot needs to react to what it sees (0 to 5).
    float botReaction = 0.25f;
    /// How steady the bot's hand and eye are: its spreads are divided by this (0.1 to 10).
    float botSkill = 1;
    /// No sound at all.
    bool mute = false;
    bool fullscreen = false;
    /// --help was given: print the usage and exit 0.
    bool help = false;
    /// --version was given: print the program's version and exit 0.
    bool version = false;
};

/// True when a link to the page may pass `args`: only options that cannot touch the player's progress
/// or files (the look, the sound, the seed); with `testOptions` (a build for the tests) also the
/// headless test options, as long as nothing they write lands in `saveFolder`. Otherwise false with a
/// message naming the option in `error`.
bool checkPageOptions(const std::vector<std::string>& args, bool testOptions, const std::string& saveFolder,
                      std::string& error);

/// Parses the arguments after the program name. On a bad option or value returns false with a
/// message naming it in `error`. Language defaults come from `languageEnvironment` (LC_ALL, then LANG).
bool parseHostOptions(const std::vector<std::string>& args, const std::string& languageEnvironment,
                      HostOptions& options, std::string& error);
/// The language environment of this process: LC_ALL if set and not empty, else LANG, else "".
std::string languageFromEnvironment();
/// The usage text printed by --help; `version` is the program's (what --version prints).
std::string hostUsage(const std::string& version);

}  // namespace zen
