// Command-line parsing: every option, its value checked before the run starts.
#include "engine/host/host_options.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/host/number_text.h"

namespace zen {

namespace {

// Splits at the first 'x', so "960x640" gives "960" and "640". Each side must be a whole number
// from 1 to 16384, and `size` is written only once both have parsed, so a bad value leaves it as
// it was.
bool parseFrameSize(const std::string& text, Size& size) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long width = 0, height = 0;
    if (!parseWholeNumber(text.substr(0, x), 1, 16384, width) ||
        !parseWholeNumber(text.substr(x + 1), 1, 16384, height))
        return false;
    size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// A prefix test, so "zh", "zh_CN.UTF-8" and "zh_TW" all match. A string shorter than two
// characters compares unequal and counts as not Chinese.
bool isChineseLocale(const std::string& locale) {
    return locale.compare(0, 2, "zh") == 0;
}

}  // namespace

std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LANG"}) {
        // LC_ALL is looked at first, so it wins over LANG. A variable set to nothing is passed
        // over like one that is not set.
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

// Walks the arguments once from left to right, so a repeated option keeps its last value. When it
// returns false, `options` may already hold what the earlier arguments set; use it only after
// true.
bool parseHostOptions(const std::vector<std::string>& args, const std::string& languageEnvironment,
                      HostOptions& options, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse stays in a reused object. The
    // locale's language goes in before the loop so that --lang can replace it.
    options = HostOptions();
    options.chinese = isChineseLocale(languageEnvironment);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Flags first; the rest take one value.
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--autoplay") {
            options.autoplay = true;
        } else if (option == "--campaign") {
            options.campaign = true;
        } else if (option == "--mute") {
            options.mute = true;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else {
            // The options that take a value, checked before the value is read so that an unknown
            // name and a missing value get different messages. A name added here also needs its
            // own branch below: the last branch treats whatever is left over as --screenshot.
            static const char* const kValued[] = {"--frames",    "--script", "--record",     "--save",
                                                  "--lang",      "--window", "--memory",     "--seed",
                                                  "--dump",      "--start",  "--screenshot", "--bot-reaction",
                                                  "--bot-skill", "--art"};
            bool known = false;
            for (const char* name : kValued) known = known || option == name;
            if (!known) {
                error = "unknown option '" + option + "'";
                return false;
            }
            if (i + 1 >= args.size()) {
                error = "option " + option + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like and steps over it, so "--save --mute"
            // names a file "--mute" and does not mute.
            const std::string& value = args[++i];
            // Built before the value is looked at, for the branches below to add their hint to.
            // Their `return error = ..., false` stores the message and then returns the false
            // after the comma.
            const std::string bad = "bad value '" + value + "' for " + option;
            long long number = 0;
            if (option == "--frames") {
                // 0 is allowed and ends the run before its first frame. "No limit" is the negative
                // default, which cannot be asked for here because the range starts at 0.
                if (!parseWholeNumber(value, 0, LLONG_MAX, number))
                    return error = bad + " (a whole number of frames)", false;
                options.frames = number;
            } else if (option == "--memory") {
                // The upper bound is what makes the cast to int below lossless.
                if (!parseWholeNumber(value, 0, INT_MAX, number)) return error = bad + " (megabytes)", false;
                options.memoryMegabytes = static_cast<int>(number);
            } else if (option == "--seed") {
                // The bound is the largest 32-bit value, so the seed fits an unsigned long even
                // where that type has 32 bits.
                if (!parseWholeNumber(value, 0, 0xffffffffLL, number))
                    return error = bad + " (0 to 4294967295)", false;
                // A separate flag, because 0 is itself a valid seed and could not stand for "none
                // given".
                options.hasSeed = true;
                options.seed = static_cast<unsigned long>(number);
            } else if (option == "--window") {
                if (!parseFrameSize(value, options.windowPixels))
                    return error = bad + " (WIDTHxHEIGHT)", false;
            } else if (option == "--bot-reaction") {
                float seconds = 0;
                // The parse comes first in the condition, so the range is tested only on a number
                // that was read. Both ends, 0 and 5, are accepted.
                if (!parseFiniteNumber(value, seconds) || seconds < 0 || seconds > 5)
                    return error = bad + " (seconds, 0 to 5)", false;
                options.botReaction = seconds;
            } else if (option == "--art") {
                if (value != "hd" && value != "standard") return error = bad + " (hd or standard)", false;
                options.art = value == "hd" ? ART_CHOICE::HD : ART_CHOICE::STANDARD;
            } else if (option == "--bot-skill") {
                float skill = 0;
                // The lower limit stays above 0 because the bot's spreads are divided by the
                // skill: 0.1 makes them ten times as wide, 10 a tenth.
                if (!parseFiniteNumber(value, skill) || skill < 0.1f || skill > 10)
                    return error = bad + " (0.1 to 10)", false;
                options.botSkill = skill;
            } else if (option == "--lang") {
                if (value != "en" && value != "zh") return error = bad + " (en or zh)", false;
                options.chinese = value == "zh";
            } else {
                // In these fields an empty string already means "not given", so an empty value is
                // refused instead of being silently ignored.
                if (value.empty()) return error = bad, false;
                std::string& target = option == "--script"   ? options.scriptPath
                                      : option == "--record" ? options.recordPath
                                      : option == "--save"   ? options.savePath
                                      : option == "--dump"   ? options.dumpPath
                                      : option == "--start"  ? options.startScene
                                                             : options.screenshotPath;
                target = value;
            }
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (options.campaign && !options.autoplay) {
        error = "option --campaign needs --autoplay";
        return false;
    }
    return true;
}

// Looks only at option names and at where written files would land. Whether the values are well
// formed, or a value is missing, is left to parseHostOptions.
bool checkPageOptions(const std::vector<std::string>& args, bool testOptions, const std::string& saveFolder,
                      std::string& error) {
    // What a link may say: how the game looks and sounds, never what it keeps or writes.
    static const char* const kHarmless[] = {"--lang",       "--art",    "--mute", "--seed", "--window",
                                            "--fullscreen", "--memory", "--help", "-h"};
    // Accepted only with `testOptions`. A name in neither this list nor the one above is refused
    // in every build, --version among them.
    static const char* const kTesting[] = {"--headless", "--frames",   "--start",        "--script",
                                           "--record",   "--save",     "--dump",         "--screenshot",
                                           "--autoplay", "--campaign", "--bot-reaction", "--bot-skill"};
    // The options whose value names a file the run writes. --script is left out because its file
    // is only read.
    static const char* const kWritten[] = {"--record", "--save", "--dump", "--screenshot"};
    // Must list the same names as the table in parseHostOptions. If one were left out, its value
    // would be checked as an option in the next round and refused.
    static const char* const kValued[] = {
        "--lang",   "--art",    "--seed", "--window", "--memory",     "--frames",       "--start",
        "--script", "--record", "--save", "--dump",   "--screenshot", "--bot-reaction", "--bot-skill"};
    // Takes the list by reference to its array type, which keeps the length, so one lambda serves
    // lists of different sizes.
    const auto among = [](const std::string& option, const auto& names) {
        for (const char* name : names)
            if (option == name) return true;
        return false;
    };
    // The added leading slash and the normalising bring the folder and the values below to one
    // form: "save", "/save" and "/tmp/../save" all become "/save".
    const std::string folder = std::filesystem::path("/" + saveFolder).lexically_normal().string();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (!among(option, kHarmless) && !(testOptions && among(option, kTesting))) {
            error = "option " + option + " is not taken from a link to the page";
            return false;
        }
        // Flags have nothing more to check, and an option at the very end has no value to look at.
        if (!among(option, kValued) || i + 1 >= args.size()) continue;
        // Steps over the value so that the next round starts at an option.
        const std::string& value = args[++i];
        if (!among(option, kWritten) || saveFolder.empty()) continue;
        const std::string written = std::filesystem::path("/" + value).lexically_normal().string();
        // Matches the folder itself or anything below it. The slash after the folder keeps
        // neighbours apart: with "/save", "/save/a" is refused while "/saves/a" passes.
        if (written == folder || written.rfind(folder + "/", 0) == 0) {
            error = "option " + option + " " + value + " would write into the save folder " + saveFolder;
            return false;
        }
    }
    return true;
}

// The defaults and ranges in the text are typed by hand, so a change in HostOptions or in the
// parser has to be made here too. The script limits belong together: 86400 s at 0.02 s a frame are
// 4320000 frames.
std::string hostUsage(const std::string& version) {
    return "usage: zorvant [options]\n"
           "  --headless          no window and no sound; virtual clock at 0.02 s per frame, unpaced\n"
           "  --frames N          stop after N frames\n"
           "  --script FILE       play the commands of FILE (see below)\n"
           "  --record FILE       write this run's input to FILE as a script\n"
           "  --save FILE         the key-value store's file (window default:\n"
           "                      $XDG_DATA_HOME/zorvant/save.db; headless default: in memory)\n"
           "  --lang en|zh        device language (default from LC_ALL or LANG)\n"
           "  --window WxH        frame size in pixels (default 960x640)\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --memory MB         device memory the host part reports (default: this machine's)\n"
           "  --art hd|standard   the pictures to use (default: hd when the frame is taller than\n"
           "                      320 pixels and the memory above 310 MB)\n"
           "  --seed N            random seed\n"
           "  --start NAME        open the named scene after the launch\n"
           "  --autoplay          the game's bot plays whatever game is on screen\n"
           "  --campaign          with --autoplay: the bots play the whole progression from the save\n"
           "  --bot-reaction S    the bot's median reaction time in seconds (default 0.25); each\n"
           "                      decision's own is drawn about it, skewed to the slow side\n"
           "  --bot-skill K       the bot plays as a person of skill K (0.1 to 10, default 1, a\n"
           "                      typical player; 2 a practised one): the spread of its reaction\n"
           "                      times, of where its finger lands and of how long it holds is\n"
           "                      divided by K\n"
           "  --mute              no sound\n"
           "  --dump FILE         write the scene dump (JSON) at exit\n"
           "  --screenshot FILE   write a PNG of the last frame at exit\n"
           "  --version           print the version (" +
           version +
           ") and exit\n"
           "  --help              this text\n"
           "script: one command a line, '#' starts a comment, '@FRAME' waits for that frame:\n"
           "  wait SECONDS | frames N | tap X Y | down ID X Y | move ID X Y | up ID X Y | cancel ID X Y\n"
           "  swipe X1 Y1 X2 Y2 SECONDS | back | background | foreground | systime N | dump FILE\n"
           "  screenshot FILE | quit      (coordinates in design points, origin bottom left)\n"
           "  A line asks for at most a day (86400 s, 4320000 frames); @FRAME is at most 1000000000.\n";
}

}  // namespace zen
