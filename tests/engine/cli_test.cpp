// The built `zorvant` program end to end: refused options and scripts, dumps, and record then replay.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_resources.h"

namespace {

// Drives the built program through the shell and checks its exit status, its two output streams
// and the files it leaves behind. A run sends its output to out.txt and err.txt in the test's
// temporary folder, then loads both into out and err, so a check on one run must come before the
// next run replaces them. Input scripts, save files, dumps and copied programs go into the same
// folder. One test builds its own command line, because it needs the environment variable that the
// shared helper removes.
class CliTest : public ::testing::Test {
  protected:
    /// Runs zorvant with the arguments; returns its exit status, keeps stdout and stderr.
    int run(const std::string& arguments) { return runProgram(ZORVANT_BINARY, arguments); }
    /// The same for another copy of the program.
    int runProgram(const std::string& program, const std::string& arguments) {
        // Removing ZORVANT_ASSETS keeps a value in the caller's environment from deciding where
        // the program finds its data. The arguments are left unquoted so that the shell splits
        // them into words, so a value in them must hold no spaces or shell characters.
        const std::string command = "env -u ZORVANT_ASSETS '" + program + "' " + arguments + " > '" + dir +
                                    "/out.txt' 2> '" + dir + "/err.txt'";
        // The result is a wait status and not the exit code itself: on Linux an exit with 2 comes
        // back as 512.
        const int status = std::system(command.c_str());
        out = read(dir + "/out.txt");
        err = read(dir + "/err.txt");
        // -1 equals none of the statuses the tests expect, so an ending that is not a normal exit
        // fails the check.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as empty text, with no error. A caller for whom a missing
    // file matters must check for that itself.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces a file of the same name. The temporary stream closes at the end of the statement,
    // so the text is written out before a later run reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    TempResources files;
    // Must stay declared after files: members are initialised in the order of declaration, and
    // this one copies its root.
    const std::string dir = files.root;
    std::string out, err;
};

TEST_F(CliTest, ABadOptionOrValueExitsWithStatusTwoNamingIt) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The value -0.1 begins with a dash and is still read as the option's value, not as another
    // option. For --bot-skill, 0 and 11 are numbers that parse but fall outside the range.
    const Case cases[] = {
        {"--headless --bogus", "unknown option '--bogus'"},
        {"--headless --frames many", "bad value 'many' for --frames"},
        {"--headless --window 12", "bad value '12' for --window"},
        {"--headless --lang de", "bad value 'de' for --lang"},
        {"--headless --dump", "option --dump needs a value"},
        {"--headless --autoplay --bot-reaction quick", "bad value 'quick' for --bot-reaction"},
        {"--headless --autoplay --bot-reaction -0.1", "bad value '-0.1' for --bot-reaction"},
        {"--headless --autoplay --bot-skill 0", "bad value '0' for --bot-skill"},
        {"--headless --autoplay --bot-skill 11", "bad value '11' for --bot-skill"},
        {"--headless --autoplay --bot-skill steady", "bad value 'steady' for --bot-skill"},
        {"--headless --campaign", "option --campaign needs --autoplay"},
        {"--headless --art big", "bad value 'big' for --art (hd or standard)"},
        {"--headless --art", "option --art needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), 2);
        // Looks for the message anywhere in the error output, so the program may print text around
        // it.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(CliTest, ABadScriptLineExitsWithStatusTwoNamingTheLine) {
    write("bad.txt", "# fine\nwait 0.1\ntap 1 two\n");
    EXPECT_EQ(run("--headless --script " + path("bad.txt")), 2);
    EXPECT_NE(err.find("line 3: bad value 'two' for 'tap'"), std::string::npos) << err;
    // none.txt is never written, so this covers a script that is absent rather than wrong; the
    // status is the same.
    EXPECT_EQ(run("--headless --script " + path("none.txt")), 2);
    EXPECT_NE(err.find("cannot read script"), std::string::npos) << err;
}

// On Linux a directory can be opened for reading and fails only at the read, so a check of the
// open alone would let it pass as an empty script.
TEST_F(CliTest, AScriptThatIsADirectoryExitsWithStatusTwo) {
    EXPECT_EQ(run("--headless --script " + dir), 2);
    EXPECT_NE(err.find("cannot read script '" + dir + "'"), std::string::npos) << err;
}

TEST_F(CliTest, AMissingAssetFolderIsNamedOnce) {
    const std::string folder = path("no-assets");
    // Built by hand because run would unset the variable under test.
    const std::string command = "ZORVANT_ASSETS='" + folder + "' '" + ZORVANT_BINARY +
                                "' --headless --frames 200 > /dev/null 2> '" + dir + "/err.txt'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // Comparing the whole output proves the "once": 200 frames give the program time to repeat the
    // notice, and a second line would fail the test.
    EXPECT_EQ(
        read(dir + "/err.txt"),
        "missing asset: " + folder + " (the asset folder is not there: nothing can be drawn or heard)\n");
}

TEST_F(CliTest, AScriptOverAMegabyteExitsWithStatusTwo) {
    // The device never ends, so the run returns only if the program stops reading at its limit.
    EXPECT_EQ(run("--headless --script /dev/urandom"), 2);
    EXPECT_EQ(err, "zorvant: script /dev/urandom is larger than 1 MB; a script that long is refused\n");
}

TEST_F(CliTest, AnUnknownStartSceneIsRefusedBeforeTheLaunchRuns) {
    EXPECT_EQ(run("--headless --save " + path("save.db") + " --start bogus"), 2);
    EXPECT_NE(err.find("unknown scene 'bogus' (known: menu"), std::string::npos) << err;
    // The launch would have written the first record.
    EXPECT_EQ(read(path("save.db")), "");
    // The counterpart of the check above: with a known scene the same save path does get written,
    // so the empty read was due to the refusal and not to a wrong path.
    EXPECT_EQ(run("--headless --save " + path("save.db") + " --start menu --frames 5"), 0) << err;
    EXPECT_NE(read(path("save.db")), "");
}

TEST_F(CliTest, HelpListsTheOptions) {
    EXPECT_EQ(run("--help"), 0);
    for (const char* option :
         {"--headless", "--frames", "--script", "--record", "--save", "--lang", "--window", "--memory",
          "--seed", "--dump", "--start", "--autoplay", "--campaign", "--bot-reaction", "--bot-skill",
          "--screenshot", "--art", "--version"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
}

TEST_F(CliTest, VersionPrintsTheBuildsVersionWhichHelpNames) {
    ASSERT_EQ(run("--version"), 0) << err;
    // the release's number, or after it the time and hash of the commit built
    std::string release = ZORVANT_PROJECT_VERSION;
    // Escapes the dots so that they match only dots: 1.2.0 would become 1\.2\.0. In the
    // replacement text only $ is special, so the backslash passes through unchanged.
    release = std::regex_replace(release, std::regex("\\."), "\\.");
    std::smatch match;
    // regex_match must cover the whole output, the final newline included. Group 1 is the version
    // with its optional git suffix.
    ASSERT_TRUE(std::regex_match(out, match,
                                 std::regex("zorvant (" + release + "(\\+git[0-9]{14}\\.[0-9a-f]{7})?)\n")))
        << out;
    // Copied out before the next run: match holds iterators into out, which that run overwrites.
    const std::string version = match[1];
    ASSERT_EQ(run("--help"), 0);
    EXPECT_NE(out.find("  --version           print the version (" + version + ") and exit\n"),
              std::string::npos)
        << out;
}

TEST_F(CliTest, TheManualPageDescribesEveryOptionOfTheHelp) {
    ASSERT_EQ(run("--help"), 0);
    const std::string manual = read(std::string(ZORVANT_SOURCE_DIR) + "/app/desktop/zorvant.6");
    ASSERT_FALSE(manual.empty());
    std::istringstream lines(out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        // An option's entry in the help starts with two spaces and its dashes; headings and
        // continuation lines are passed over. From "  --version   print", the text between column
        // 2 and the next space gives "--version".
        if (line.compare(0, 4, "  --") != 0) continue;
        // roff writes the option's dashes as \-
        std::string option = line.substr(2, line.find(' ', 2) - 2);
        std::string roff;
        for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        bool described = false;
        // The option must follow one of these macros at the start of a line, so a mention in
        // running text does not count as its description.
        for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "})
            described = described || manual.find(macro + roff) != std::string::npos;
        EXPECT_TRUE(described) << option;
        ++options;
    }
    // If the layout of the help changed, the loop could match no line and check nothing; this
    // count keeps the test from passing that way.
    EXPECT_GT(options, 10);
}

TEST_F(CliTest, TheArtOptionOverridesTheLaunchsOwnChoice) {
    struct Case {
        const char* arguments;
        const char* directory;
        double scale;
    };
    // Each setting runs without --art and then with it. A 960x640 window with 512 MB picks hd at
    // scale 2; lowering either the memory to 300 or the window to 480x320 picks the standard art
    // at scale 1, and the option reverses each choice.
    const Case cases[] = {
        {"--window 960x640 --memory 512", "hd", 2}, {"--window 960x640 --memory 512 --art standard", "", 1},
        {"--window 960x640 --memory 300", "", 1},   {"--window 960x640 --memory 300 --art hd", "hd", 2},
        {"--window 480x320 --memory 512", "", 1},   {"--window 480x320 --memory 512 --art hd", "hd", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // All cases share one dump file, so a failed run must stop the test here; otherwise the
        // dump of the case before would be read.
        ASSERT_EQ(run(std::string("--headless --frames 5 --dump ") + path("dump.json") + " " + c.arguments),
                  0)
            << err;
        EXPECT_EQ(err, "");
        Json::Value dump;
        std::istringstream in(read(path("dump.json")));
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, nullptr));
        // A missing key reads as an empty string, which is also what the standard art expects. The
        // scale check below catches that, since a missing number reads as 0.
        EXPECT_EQ(dump["art"]["directory"].asString(), c.directory);
        EXPECT_DOUBLE_EQ(dump["art"]["scale"].asDouble(), c.scale);
    }
}

TEST_F(CliTest, TheProgramFindsItsDataBesideItselfInstalledOrInABuildTree) {
    namespace fs = std::filesystem;
    const std::string arguments = "--headless --start menu --frames 5";
    // Installed: PREFIX/games/zorvant and PREFIX/share/games/zorvant.
    fs::create_directories(path("usr/games"));
    fs::create_directories(path("usr/share/games"));
    // Copied rather than linked, since a link could resolve to the real build folder and find the
    // data there.
    fs::copy_file(ZORVANT_BINARY, path("usr/games/zorvant"));
    fs::create_directory_symlink(ZORVANT_ASSET_DIR, path("usr/share/games/zorvant"));
    EXPECT_EQ(runProgram(path("usr/games/zorvant"), arguments), 0) << err;
    EXPECT_EQ(err, "");
    // A build tree: BUILD/app/zorvant and BUILD/assets.
    fs::create_directories(path("build/app"));
    // Nothing lies at build/share/games/zorvant, so the look-up has to go on to the assets folder.
    fs::copy_file(ZORVANT_BINARY, path("build/app/zorvant"));
    fs::create_directory_symlink(ZORVANT_ASSET_DIR, path("build/assets"));
    EXPECT_EQ(runProgram(path("build/app/zorvant"), arguments), 0) << err;
    EXPECT_EQ(err, "");
    // Nothing beside it: the program runs on, naming what it misses.
    fs::create_directories(path("lone"));
    // From here the look-up leads to share/games/zorvant and assets directly under the temporary
    // folder. Neither exists, and the two trees made above are not on that path.
    fs::copy_file(ZORVANT_BINARY, path("lone/zorvant"));
    EXPECT_EQ(runProgram(path("lone/zorvant"), arguments), 0) << err;
    EXPECT_NE(err.find("missing asset: "), std::string::npos) << err;
}

TEST_F(CliTest, AHeadlessRunWritesAValidDumpAtExit) {
    ASSERT_EQ(run("--headless --frames 10 --dump " + path("dump.json")), 0) << err;
    Json::Value dump;
    std::string errors;
    std::istringstream in(read(path("dump.json")));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, &errors)) << errors;
    EXPECT_EQ(dump["frame"].asInt(), 10);
    // Ten frames of 0.02 s.
    EXPECT_NEAR(dump["time"].asDouble(), 0.2, 1e-6);
    EXPECT_TRUE(dump["scene"].isObject());
    EXPECT_FALSE(dump["scene"]["type"].asString().empty());
}

TEST_F(CliTest, AScriptEndsAHeadlessRunAndItsRecordReplaysTheSameRun) {
    // The script has no quit and the run is given no --frames, so the run must end by itself when
    // the last wait is over.
    write("play.txt",
          "wait 0.5\n"
          "tap 240 160\n"
          "@40 swipe 100 100 300 200 0.3\n"
          "down 1 50 50\nframes 2\nup 1 60 60\n"
          "back\n"
          "systime 29500000\n"
          "wait 1\n");
    ASSERT_EQ(run("--headless --seed 7 --script " + path("play.txt") + " --record " + path("rec.txt") +
                  " --dump " + path("first.json")),
              0)
        << err;
    const std::string record = read(path("rec.txt"));
    // The record holds touches with absolute frames instead of the script's commands: the wait of
    // 0.5 s is 25 frames, so the tap becomes a down at 25 and an up at 26, both with touch id 0.
    EXPECT_NE(record.find("@25 down 0 240 160\n@26 up 0 240 160\n"), std::string::npos) << record;
    // The space before quit shows that it carries a frame prefix, which makes the replay stop at
    // the recorded frame.
    EXPECT_NE(record.find(" quit\n"), std::string::npos) << record;
    // The seed is given again so that both runs start from the same random state.
    ASSERT_EQ(run("--headless --seed 7 --script " + path("rec.txt") + " --dump " + path("second.json")), 0)
        << err;
    const std::string first = read(path("first.json"));
    // Two missing dumps would both read as empty and compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, read(path("second.json")));
    Json::Value dump;
    std::istringstream in(first);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, nullptr));
    // Tap at 25 and 26, swipe down at 40 and up at 55, two frames to 57, then the last second: 107.
    EXPECT_EQ(dump["frame"].asInt(), 107);
}

}  // namespace

namespace {

TEST_F(CliTest, AnOutputFileOnAFullDeviceFailsTheRunWithOneLine) {
    // Writes to this Linux device fail with "no space left", which stands in for a full disk
    // without filling one.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    struct Case {
        const char* option;
        const char* line;
    };
    const Case cases[] = {
        {"--screenshot", "screenshot: cannot write /dev/full: No space left on device\n"},
        {"--record", "cannot write record /dev/full: No space left on device\n"},
        {"--dump", "cannot write dump /dev/full: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Status 1 is a run that failed in its work; 2 is kept for options and scripts that are
        // refused.
        EXPECT_EQ(run(std::string("--headless --frames 30 ") + c.option + " /dev/full"), 1);
        EXPECT_EQ(err, c.line);
    }
}

}  // namespace
