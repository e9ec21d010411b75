// The host's command line and script language: what parses, what is refused and how errors read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/host/host_options.h"
#include "engine/host/script.h"

using namespace zen;
using Kind = ScriptCommand::Kind;

namespace {

TEST(ScriptTest, ParsesEveryCommandWithCommentsAndFramePrefixes) {
    const std::string text =
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "frames 10   # trailing comment\n"
        "@120 tap 240 160\n"
        "down 2 10.5 20\n"
        "move 2 11 21\n"
        "up 2 12 22\n"
        "cancel 3 0 0\n"
        "swipe 10 20 300 200 0.4\n"
        "back\n"
        "background\n"
        "foreground\n"
        "systime 29000000\n"
        "dump out/a.json\n"
        "screenshot shot.png\r\n"
        "quit\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error;
    // Must stop the test on a mismatch, since the checks below index up to 13 and the loop reads
    // one kind per command.
    ASSERT_EQ(commands.size(), 15u);
    const Kind kinds[] = {Kind::WAIT,       Kind::FRAMES,  Kind::TAP,   Kind::DOWN,       Kind::MOVE,
                          Kind::UP,         Kind::CANCEL,  Kind::SWIPE, Kind::BACK,       Kind::BACKGROUND,
                          Kind::FOREGROUND, Kind::SYSTIME, Kind::DUMP,  Kind::SCREENSHOT, Kind::QUIT};
    for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].kind, kinds[i]) << i;
    EXPECT_FLOAT_EQ(commands[0].seconds, 1.5f);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].count, 10);
    EXPECT_EQ(commands[2].atFrame, 120);
    EXPECT_EQ(commands[2].point, Vec2(240, 160));
    EXPECT_EQ(commands[3].id, 2);
    EXPECT_EQ(commands[3].point, Vec2(10.5f, 20));
    // A swipe keeps its start in point, its end in endPoint and its duration in seconds.
    EXPECT_EQ(commands[7].endPoint, Vec2(300, 200));
    EXPECT_FLOAT_EQ(commands[7].seconds, 0.4f);
    // The system time shares the count field with the number of frames.
    EXPECT_EQ(commands[11].count, 29000000);
    EXPECT_EQ(commands[12].path, "out/a.json");
    // This line of the script ends in \r\n; the carriage return must not become part of the file
    // name.
    EXPECT_EQ(commands[13].path, "shot.png");
    // -1 marks a command without a frame prefix.
    EXPECT_EQ(commands[1].atFrame, -1);
}

TEST(ScriptTest, ABadLineIsNamedWithItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Whole-number fields take neither a fraction nor an exponent, hence 2.5 and 1e3 are refused.
    // The word nan is a value that the C number parsers accept, so it needs a refusal of its own.
    const Case cases[] = {
        {"jump 1", "line 1: unknown command 'jump'"},
        {"wait 1\n\ntap 1", "line 3: 'tap' takes 2 argument(s), got 1 (usage: tap X Y)"},
        {"tap 1 2 3", "line 1: 'tap' takes 2 argument(s), got 3"},
        {"# ok\nwait -1", "line 2: bad value '-1' for 'wait'"},
        {"wait soon", "line 1: bad value 'soon' for 'wait'"},
        {"frames 2.5", "line 1: bad value '2.5' for 'frames'"},
        {"down -1 0 0", "line 1: bad value '-1' for 'down'"},
        {"move 1 x 0", "line 1: bad value 'x' for 'move'"},
        {"tap nan 0", "line 1: bad value 'nan' for 'tap'"},
        {"@x tap 1 1", "line 1: bad frame prefix '@x'"},
        {"@-3 back", "line 1: bad frame prefix '@-3'"},
        {"@5", "line 1: a frame prefix needs a command after it"},
        {"back now", "line 1: 'back' takes 0 argument(s), got 1"},
        {"systime 1e3", "line 1: bad value '1e3' for 'systime'"},
        {"dump", "line 1: 'dump' takes 1 argument(s), got 0 (usage: dump FILE)"},
        {"swipe 1 2 3 4", "line 1: 'swipe' takes 5 argument(s), got 4 (usage: swipe X Y X Y SECONDS)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, commands, error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: a case may leave out the usage text that follows.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ScriptTest, NumbersPastADayOfVirtualTimeAreRefused) {
    // The limits are 86400 s for a duration, 4320000 frames for a count, which is the same day at
    // 0.02 s a frame, and 1000000000 for a prefix. Some values lie one past a limit; the huge ones
    // would overflow if they were converted before being checked.
    const char* const lines[] = {
        "wait 1e17",        "wait 1e30",
        "wait 86401",       "frames 9223372036854775807",
        "frames 4320001",   "@9223372036854775807 back",
        "@1000000001 back", "swipe 0 0 10 10 1e9",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(line, commands, error));
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    // The limits themselves are still accepted.
    ASSERT_TRUE(parseScript("wait 86400\nframes 4320000\n@1000000000 swipe 0 0 1 1 86400", commands, error))
        << error;
    EXPECT_EQ(commands[1].count, 4320000);
    EXPECT_EQ(commands[2].atFrame, 1000000000);
}

TEST(ScriptTest, ANulByteIsAnErrorAndOtherBytesAreShownEscaped) {
    struct Case {
        // A std::string, because a plain C string would end at the NUL byte that is being tested.
        std::string text;
        const char* error;
    };
    // The explicit lengths count the NUL byte: "tap 1", the NUL and " 9 2" make 10. Control bytes
    // and bytes that are not valid UTF-8 are shown as \xNN, which keeps an escape sequence such as
    // \x1b[2J from acting on the terminal; the valid three-byte character in the last case is
    // shown as it is.
    const Case cases[] = {
        {std::string("tap 1\0 9 2", 10), "line 1: a NUL byte"},
        {std::string("wait 1\n\0", 8), "line 2: a NUL byte"},
        {"\x01jump 1", "line 1: unknown command '\\x01jump'"},
        {"tap 1 \xff\x1b[2J", "line 1: bad value '\\xff\\x1b[2J' for 'tap'"},
        {"tap 1 \xe4\xb8\xad", "line 1: bad value '\xe4\xb8\xad' for 'tap'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, commands, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ScriptTest, AByteOrderMarkAtTheStartIsSkipped) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("\xef\xbb\xbftap 3 4\n", commands, error)) << error;
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, Kind::TAP);
    // Past the start the mark is ordinary text, so it becomes part of the command word and the
    // command is unknown. The literal is split because the b of "back" would otherwise be read as
    // a further digit of the \xbf escape.
    EXPECT_FALSE(
        parseScript("tap 3 4\n\xef\xbb\xbf"
                    "back\n",
                    commands, error));
}

TEST(ScriptTest, AMissingScriptFileIsAnError) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(loadScript("/nonexistent/run.txt", commands, error));
    EXPECT_EQ(error, "cannot read script '/nonexistent/run.txt'");
}

TEST(ScriptTest, AScriptOverAMegabyteIsRefusedWithoutReadingItWhole) {
    std::vector<ScriptCommand> commands;
    std::string error;
    // A device reads without end: only the cap's worth of it is read.
    EXPECT_FALSE(loadScript("/dev/zero", commands, error));
    EXPECT_EQ(error, "script /dev/zero is larger than 1 MB; a script that long is refused");
    // A writable array, since mkstemp replaces the X's in place; from then on it holds the real
    // name.
    char pattern[] = "/tmp/zorvant-script-XXXXXX";
    const int file = mkstemp(pattern);
    ASSERT_GE(file, 0);
    // Only the name is needed: the streams below open the file themselves.
    close(file);
    std::string line = "wait 0.02\n";
    // Fills the file as close to the limit as whole lines allow: 104857 lines of 10 bytes make
    // 1048570 of 1048576 bytes. One more line makes 1048580 and crosses it.
    std::string text;
    while (text.size() + line.size() <= 1024 * 1024) text += line;
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before loadScript opens it.
    std::ofstream(pattern, std::ios::binary) << text;
    EXPECT_TRUE(loadScript(pattern, commands, error)) << error;
    std::ofstream(pattern, std::ios::binary | std::ios::app) << line;
    EXPECT_FALSE(loadScript(pattern, commands, error));
    EXPECT_EQ(error,
              std::string("script ") + pattern + " is larger than 1 MB; a script that long is refused");
    // The checks since the file was made are EXPECTs, which do not leave the test, so a failure
    // there still removes the file.
    unlink(pattern);
}

// Parses a script, prints each command and parses the printed text again; both lists must agree
// field by field. A recorded run can only replay exactly if nothing is lost on this way.
TEST(ScriptTest, FormattedCommandsParseBackToThemselves) {
    // Includes values that are easy to lose in printing: a float with many digits, one in exponent
    // form, a negative coordinate, a negative system time and a frame count of zero.
    const std::string text =
        "@3 down 1 0.1 239.999985\n@3 move 1 1e-05 -4\nup 0 480 320\ncancel 7 1.25 2.5\nswipe 1 2 3 4 0.3\n"
        "@9 systime -5\nwait 0.02\nframes 0\ntap 3 4\nback\nbackground\nforeground\ndump a.json\n"
        "screenshot b.png\n@100 quit\n";
    std::vector<ScriptCommand> commands, again;
    std::string error;
    ASSERT_TRUE(parseScript(text, commands, error)) << error;
    std::string printed;
    for (const ScriptCommand& command : commands) printed += formatScriptCommand(command) + "\n";
    ASSERT_TRUE(parseScript(printed, again, error)) << error;
    // Stops the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(again.size(), commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(printed);
        EXPECT_EQ(again[i].kind, commands[i].kind);
        EXPECT_EQ(again[i].atFrame, commands[i].atFrame);
        EXPECT_EQ(again[i].id, commands[i].id);
        EXPECT_EQ(again[i].point, commands[i].point);  // exact: floats print with every digit
        EXPECT_EQ(again[i].endPoint, commands[i].endPoint);
        EXPECT_EQ(again[i].seconds, commands[i].seconds);
        EXPECT_EQ(again[i].count, commands[i].count);
        EXPECT_EQ(again[i].path, commands[i].path);
    }
    // Nine significant digits are enough to tell any two floats apart. The float nearest to 0.1
    // therefore prints as 0.100000001, while 1 stays short.
    EXPECT_EQ(formatScriptCommand(commands[0]), "@3 down 1 0.100000001 239.999985");
}

TEST(HostOptionsTest, ReadsEveryOption) {
    HostOptions options;
    std::string error;
    // --headless, --autoplay, --mute and --fullscreen take no value; if one of them did, it would
    // swallow the option after it and the checks below would fail.
    const std::vector<std::string> args = {
        "--headless",  "--frames", "10",           "--script",     "s.txt",    "--record",       "r.txt",
        "--save",      "k.db",     "--lang",       "zh",           "--window", "800x480",        "--memory",
        "512",         "--seed",   "42",           "--dump",       "d.json",   "--start",        "menu",
        "--autoplay",  "--mute",   "--fullscreen", "--screenshot", "p.png",    "--bot-reaction", "0.15",
        "--bot-skill", "2.5"};
    // The locale is English while --lang asks for zh, so the chinese flag below can only come from
    // the option.
    ASSERT_TRUE(parseHostOptions(args, "en_US.UTF-8", options, error)) << error;
    EXPECT_FLOAT_EQ(options.botReaction, 0.15f);
    EXPECT_FLOAT_EQ(options.botSkill, 2.5f);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 10);
    EXPECT_EQ(options.scriptPath, "s.txt");
    EXPECT_EQ(options.recordPath, "r.txt");
    EXPECT_EQ(options.savePath, "k.db");
    EXPECT_TRUE(options.chinese);
    EXPECT_EQ(options.windowPixels, Size(800, 480));
    EXPECT_EQ(options.memoryMegabytes, 512);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.dumpPath, "d.json");
    EXPECT_EQ(options.startScene, "menu");
    EXPECT_TRUE(options.autoplay);
    EXPECT_TRUE(options.mute);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.screenshotPath, "p.png");
    EXPECT_FALSE(options.help);
}

TEST(HostOptionsTest, DefaultsFollowAPlainStartAndTheLocale) {
    struct Case {
        const char* locale;
        bool chinese;
    };
    // The language part decides, with or without a country and an encoding; an empty locale and C
    // fall back to English.
    const Case cases[] = {
        {"zh_CN.UTF-8", true}, {"zh", true}, {"en_GB.UTF-8", false}, {"", false}, {"C", false}};
    for (const Case& c : cases) {
        HostOptions options;
        std::string error;
        ASSERT_TRUE(parseHostOptions({}, c.locale, options, error));
        EXPECT_EQ(options.chinese, c.chinese) << c.locale;
        EXPECT_FALSE(options.headless);
        // -1 stands for no --frames, which keeps it apart from a count of 0.
        EXPECT_EQ(options.frames, -1);
        EXPECT_EQ(options.windowPixels, Size(960, 640));
        // 0 stands for no --memory given.
        EXPECT_EQ(options.memoryMegabytes, 0);
        EXPECT_FALSE(options.hasSeed);
        EXPECT_FLOAT_EQ(options.botReaction, 0.25f);
    }
    HostOptions options;
    std::string error;
    // The reverse of the case in the test above: the option also wins over a Chinese locale.
    ASSERT_TRUE(parseHostOptions({"--lang", "en"}, "zh_TW", options, error));
    EXPECT_FALSE(options.chinese);
}

TEST(HostOptionsTest, ABadOptionOrValueIsNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // 0x640 is a window of zero width, not a hexadecimal number. The seed 99999999999 is past
    // 4294967295, the largest value of 32 bits. An empty value for --dump is a bad value, unlike a
    // missing one, which is reported as needing a value.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "-1"}, "bad value '-1' for --frames"},
        {{"--frames", "ten"}, "bad value 'ten' for --frames"},
        {{"--window", "960"}, "bad value '960' for --window"},
        {{"--window", "0x640"}, "bad value '0x640' for --window"},
        {{"--window", "960x640x2"}, "bad value '960x640x2' for --window"},
        {{"--lang", "fr"}, "bad value 'fr' for --lang"},
        {{"--memory", "lots"}, "bad value 'lots' for --memory"},
        {{"--seed", "99999999999"}, "bad value '99999999999' for --seed"},
        {{"--dump", ""}, "bad value '' for --dump"},
    };
    for (const Case& c : cases) {
        HostOptions options;
        std::string error;
        EXPECT_FALSE(parseHostOptions(c.args, "", options, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace

// Checks the options a page link may carry. Without testOptions just a few harmless ones pass, and
// the first one refused is named. With it the others pass too, but a path that would write into
// the save folder is still refused.
TEST(HostOptionsTest, ALinkToThePageCarriesNoOptionThatTouchesProgressOrFiles) {
    const std::string folder = "/home/web_user/.local/share/zorvant";
    struct Case {
        std::vector<std::string> args;
        bool testOptions;
        const char* error;  // "" when taken
    };
    // Paths are compared after resolving their dots, so /./zorvant/../zorvant/x.json still counts
    // as inside the folder, and the folder itself is refused as well. A name that merely contains
    // zorvant, as in /tmp/zorvant-run.json, is accepted.
    const Case cases[] = {
        {{"--lang", "zh", "--art", "standard", "--mute", "--seed", "4"}, false, ""},
        {{"--headless", "--frames", "5", "--screenshot", "/tmp/a.png"},
         false,
         "option --headless is not taken from a link to the page"},
        {{"--save", "/tmp/elsewhere.db"}, false, "option --save is not taken from a link to the page"},
        {{"--autoplay", "--campaign"}, false, "option --autoplay is not taken from a link to the page"},
        {{"--start", "game7"}, false, "option --start is not taken from a link to the page"},
        {{"--script", "/dev/urandom"}, false, "option --script is not taken from a link to the page"},
        {{"--headless", "--frames", "5", "--screenshot", "/tmp/a.png"}, true, ""},
        {{"--headless", "--screenshot", folder + "/save.db"},
         true,
         "option --screenshot /home/web_user/.local/share/zorvant/save.db would write into the save folder "
         "/home/web_user/.local/share/zorvant"},
        {{"--dump", "/home/web_user/.local/share/./zorvant/../zorvant/x.json"},
         true,
         "option --dump /home/web_user/.local/share/./zorvant/../zorvant/x.json would write into the save "
         "folder /home/web_user/.local/share/zorvant"},
        {{"--record", folder},
         true,
         "option --record /home/web_user/.local/share/zorvant would write into the save folder "
         "/home/web_user/.local/share/zorvant"},
        {{"--save", "/tmp/run.db", "--dump", "/tmp/zorvant-run.json"}, true, ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args) joined += arg + " ";
        SCOPED_TRACE(joined + (c.testOptions ? "(test build)" : ""));
        std::string error;
        // The result and the message must agree: true goes with an empty error, false with the
        // full text, which is compared whole here and not by its start.
        EXPECT_EQ(checkPageOptions(c.args, c.testOptions, folder, error), *c.error == '\0');
        EXPECT_EQ(error, c.error);
    }
}
