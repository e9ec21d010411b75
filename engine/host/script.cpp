// The script parser and printer: strict numbers, one command per line, errors with their line number.
#include "engine/host/script.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/file_locator.h"
#include "engine/host/number_text.h"

namespace zen {

namespace {

using Kind = ScriptCommand::Kind;

// No line may ask for more than a day of virtual time, so no run waits forever and no frame sum overflows.
const double kMaxSeconds = kScriptMaxSeconds;
const long long kMaxFrames = kScriptMaxFrames;
// Far beyond any recorded run; a file past it is no script.
const size_t kMaxScriptBytes = 1024 * 1024;

// The arguments string drives both reading and writing: its length is the argument count, and the
// letter at position i decides how word i is checked and stored. A new letter needs a case in
// argumentNames, parseLine and formatScriptCommand, because none of those switches has a default
// that would catch it.
struct Syntax {
    const char* name;
    Kind kind;
    const char* arguments;  // i: touch id, x/y: coordinate, s: seconds, n: count, t: integer, f: file
};

// One row for each Kind: formatScriptCommand finds its row by kind and uses it without a null
// test. The lookups do not stop at a match, so with a repeated name or kind the last row would
// win.
const Syntax kSyntax[] = {
    {"wait", Kind::WAIT, "s"},
    {"frames", Kind::FRAMES, "n"},
    {"tap", Kind::TAP, "xy"},
    {"down", Kind::DOWN, "ixy"},
    {"move", Kind::MOVE, "ixy"},
    {"up", Kind::UP, "ixy"},
    {"cancel", Kind::CANCEL, "ixy"},
    {"swipe", Kind::SWIPE, "xyxys"},
    {"back", Kind::BACK, ""},
    {"background", Kind::BACKGROUND, ""},
    {"foreground", Kind::FOREGROUND, ""},
    {"systime", Kind::SYSTIME, "t"},
    {"dump", Kind::DUMP, "f"},
    {"screenshot", Kind::SCREENSHOT, "f"},
    {"quit", Kind::QUIT, ""},
};

// Each name brings its own leading space, so the result goes straight after a command name:
// "xyxys" gives " X Y X Y SECONDS", and "" adds nothing.
std::string argumentNames(const char* arguments) {
    std::string names;
    for (const char* a = arguments; *a; ++a) {
        switch (*a) {
            case 'i':
                names += " ID";
                break;
            case 'x':
                names += " X";
                break;
            case 'y':
                names += " Y";
                break;
            case 's':
                names += " SECONDS";
                break;
            case 'n':
            case 't':
                names += " N";
                break;
            case 'f':
                names += " FILE";
                break;
        }
    }
    return names;
}

// Bytes that are not printable text are shown as \xNN, so a message never carries raw control bytes.
std::string printable(const std::string& text) {
    std::string shown;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how long a UTF-8 sequence is: 0xe2 & 0xf0 is 0xe0, so 3 bytes. A
        // continuation byte in lead position, or 0xf8 and above, gets 0 and is escaped.
        size_t length = c < 0x80             ? 1
                        : (c & 0xe0) == 0xc0 ? 2
                        : (c & 0xf0) == 0xe0 ? 3
                        : (c & 0xf8) == 0xf0 ? 4
                                             : 0;
        // The size test also keeps the loop below inside the text when a sequence is cut off at
        // the end. A single byte must lie in 0x20 to 0x7e.
        bool valid = length > 0 && i + length <= text.size() && (length > 1 || (c >= 0x20 && c != 0x7f));
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (length == 2 && c < 0xc2) valid = false;  // overlong
        if (valid) {
            shown.append(text, i, length);
            i += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
            // Only the bad byte is skipped, so what follows is judged afresh: 0xe2 followed by 'A'
            // shows as \xe2A.
            ++i;
        }
    }
    return shown;
}

// Splits at runs of whitespace, so no word is empty and parseLine may look at words[0][0]. There
// is no quoting: a file name with a space becomes two arguments and fails the count check.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Returns true with `empty` set for a blank or comment-only line, leaving `command` untouched. On
// false, `error` has no line number yet; parseScript puts it in front.
bool parseLine(const std::string& rawLine, int lineNumber, ScriptCommand& command, bool& empty,
               std::string& error) {
    std::string line = rawLine;
    // The comment starts at the first '#', even inside a word: "dump a#b" reads as "dump a".
    // Cutting first also means that a NUL inside a comment is not an error.
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find('\0') != std::string::npos) {
        error = "a NUL byte in the line";
        return false;
    }
    std::vector<std::string> words = splitWords(line);
    empty = words.empty();
    if (empty) return true;
    // Starting from the defaults leaves atFrame at -1 when there is no prefix.
    command = ScriptCommand();
    command.line = lineNumber;
    size_t next = 0;
    if (words[0][0] == '@') {
        long long frame = 0;
        if (!parseWholeNumber(words[0].substr(1), 0, kScriptMaxFramePrefix, frame)) {
            error = "bad frame prefix '" + printable(words[0]) + "' (expected @FRAME, a whole number up to " +
                    std::to_string(kScriptMaxFramePrefix) + ")";
            return false;
        }
        command.atFrame = frame;
        if (words.size() == 1) {
            error = "a frame prefix needs a command after it";
            return false;
        }
        next = 1;
    }
    // `next` is 0, or 1 after a prefix: in "@120 tap 10 20" the name is words[1], which the size
    // check above guarantees to exist.
    const std::string& name = words[next];
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (name == s.name) syntax = &s;
    if (!syntax) {
        error = "unknown command '" + printable(name) + "'";
        return false;
    }
    command.kind = syntax->kind;
    const std::vector<std::string> args(words.begin() + next + 1, words.end());
    const std::string usage =
        std::string(" (usage: ") + syntax->name + argumentNames(syntax->arguments) + ")";
    // Must come before the loop, which uses the same index for args and for the letters. "tap 10"
    // ends here with "'tap' takes 2 argument(s), got 1 (usage: tap X Y)".
    if (args.size() != std::string(syntax->arguments).size()) {
        error = std::string("'") + syntax->name + "' takes " +
                std::to_string(std::string(syntax->arguments).size()) + " argument(s), got " +
                std::to_string(args.size()) + usage;
        return false;
    }
    // Counts x and y together: values 0 and 1 fill point, 2 and 3 fill endPoint, which only swipe
    // reaches.
    int coordinate = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string bad = "bad value '" + printable(arg) + "' for '" + syntax->name + "'" + usage;
        const std::string tooLong = "'" + printable(arg) + "' for '" + syntax->name +
                                    "' is past the limit of a day (" + std::to_string(kScriptMaxSeconds) +
                                    " s, " + std::to_string(kMaxFrames) + " frames)";
        long long whole = 0;
        float number = 0;
        switch (syntax->arguments[i]) {
            case 'i':
                // The comma expression stores the message and then returns false. The INT_MAX
                // bound keeps the cast below from losing anything.
                if (!parseWholeNumber(arg, 0, INT_MAX, whole)) return error = bad, false;
                command.id = static_cast<int>(whole);
                break;
            case 'x':
            case 'y':
                if (!parseFiniteNumber(arg, number)) return error = bad, false;
                if (coordinate == 0) command.point.x = number;
                if (coordinate == 1) command.point.y = number;
                if (coordinate == 2) command.endPoint.x = number;
                if (coordinate == 3) command.endPoint.y = number;
                ++coordinate;
                break;
            case 's':
                if (!parseFiniteNumber(arg, number) || number < 0) return error = bad, false;
                if (number > kMaxSeconds) return error = tooLong, false;
                command.seconds = number;
                break;
            case 'n':
                // Read with a wide range so that 4320001, one past the cap, reaches the next test
                // and is told about the limit instead of being called a bad value.
                if (!parseWholeNumber(arg, 0, LLONG_MAX, whole)) return error = bad, false;
                if (whole > kMaxFrames) return error = tooLong, false;
                command.count = whole;
                break;
            case 't':
                // Negative values are allowed here, unlike for 'n', though both are stored in
                // count.
                if (!parseWholeNumber(arg, INT_MIN, INT_MAX, whole)) return error = bad, false;
                command.count = whole;
                break;
            case 'f':
                command.path = arg;
                break;
        }
    }
    return true;
}

// Nine significant digits are enough for any float to read back as the same value: 0.1f prints as
// 0.100000001.
std::string formatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

}  // namespace

// Stops at the first bad line; `commands` then still holds the lines before it. Text without
// commands succeeds with an empty list.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error) {
    commands.clear();
    // A byte-order mark some editors put first is not part of the first command.
    static const char kByteOrderMark[] = "\xef\xbb\xbf";
    std::istringstream in(text.compare(0, 3, kByteOrderMark) == 0 ? text.substr(3) : text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptCommand command;
        bool empty = false;
        std::string what;
        if (!parseLine(line, lineNumber, command, empty, what)) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        }
        // Blank lines are dropped only after they were counted, so the numbers in errors match the
        // file.
        if (!empty) commands.push_back(command);
    }
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error) {
    std::string text;
    // Read no further than the cap: a device or an endless pipe named as the script must not freeze
    // the start.
    std::ifstream in;
    struct stat status;
    // The order matters: the file is opened only once stat has found it and ruled out a directory.
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode) ||
        (in.open(path, std::ios::binary), !in)) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    // The extra byte tells a file of exactly 1048576 bytes, which is accepted, from a longer one.
    text.resize(kMaxScriptBytes + 1);
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here;
    // gcount gives the real length, and only bad() counts as an error.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) +
                " MB; a script that long is refused";
        return false;
    }
    if (parseScript(text, commands, error)) return true;
    error = "script " + path + ", " + error;
    return false;
}

std::string formatScriptCommand(const ScriptCommand& command) {
    std::string line;
    // Frame 0 is a real prefix and prints as "@0 "; only the -1 default prints none.
    if (command.atFrame >= 0) line = "@" + std::to_string(command.atFrame) + " ";
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (s.kind == command.kind) syntax = &s;
    line += syntax->name;
    int coordinate = 0;
    for (const char* a = syntax->arguments; *a; ++a) {
        line += ' ';
        switch (*a) {
            case 'i':
                line += std::to_string(command.id);
                break;
            case 'x':
                // In a swipe, x sees coordinate 0 and then 2, y sees 1 and then 3, so point (10,
                // 20), endPoint (30, 40) and 0.5 seconds give "swipe 10 20 30 40 0.5".
                line += formatNumber(coordinate < 2 ? command.point.x : command.endPoint.x);
                ++coordinate;
                break;
            case 'y':
                line += formatNumber(coordinate < 2 ? command.point.y : command.endPoint.y);
                ++coordinate;
                break;
            case 's':
                line += formatNumber(command.seconds);
                break;
            case 'n':
            case 't':
                line += std::to_string(command.count);
                break;
            case 'f':
                line += command.path;
                break;
        }
    }
    return line;
}

}  // namespace zen
