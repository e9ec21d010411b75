// Host scripts: one command a line, '#' comments, an optional @FRAME prefix (an absolute frame).
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace zen {

/// Limits of one script line: at most a day of virtual time (wait, swipe, frames at 50 per second);
/// a frame prefix at most about 230 days in.
constexpr int kScriptMaxSeconds = 86400;
constexpr long long kScriptMaxFrames = 86400LL * 50;
constexpr long long kScriptMaxFramePrefix = 1000000000LL;

/// One parsed script line.
struct ScriptCommand {
    enum class Kind {
        WAIT,    // seconds
        FRAMES,  // count
        TAP,     // point
        DOWN,    // id, point
        MOVE,    // id, point
        UP,      // id, point
        CANCEL,  // id, point
        SWIPE,   // point to endPoint over seconds
        BACK,
        BACKGROUND,
        FOREGROUND,
        SYSTIME,     // count (minutes the host part reports)
        DUMP,        // path
        SCREENSHOT,  // path
        QUIT,
    };
    Kind kind = Kind::QUIT;
    /// Source line, from 1.
    int line = 0;
    /// The @FRAME prefix: the command waits until this many frames have run; -1 for none.
    long long atFrame = -1;
    int id = 0;
    Vec2 point, endPoint;
    float seconds = 0;
    long long count = 0;
    std::string path;
};

/// Parses a whole script. On the first bad line returns false with "line N: what is wrong" in `error`.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);
/// Reads and parses a script file; errors name the file and the line.
bool loadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error);
/// The command as a script line (with its @FRAME prefix when it has one); parses back to the same command.
std::string formatScriptCommand(const ScriptCommand& command);

}  // namespace zen
