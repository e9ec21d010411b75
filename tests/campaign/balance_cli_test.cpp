// `tools/balance` end to end on a small grid: its workers' lines become the table, the CSV and the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/table_ids.h"
#include "view/data/GameDef.h"

namespace {

// Runs the balance tool and its worker as child processes through the shell, the way a user would,
// and judges them by exit status and by the files they leave. Tests that need output make a fresh
// temporary folder, redirect into it, read the files back and remove the folder at the end. A file
// that cannot be opened reads as an empty string, so it fails the comparison that follows.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Cuts the last two parts off the binary's path, so /b/app/zorvant gives /b/app and then /b.
std::string buildDir() {
    const std::string binary = ZORVANT_BINARY;  // BUILD/app/zorvant
    const std::string app = binary.substr(0, binary.rfind('/'));
    return app.substr(0, app.rfind('/'));
}

TEST(BalanceCli, WritesTheTableAndThePictureOfTheGridAsked) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array; afterwards it
    // holds the folder's path.
    char pattern[] = "/tmp/zorvant-balance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Two games, two levels, one skill and two reactions make 8 points; with 3 seeds each that is
    // the 24 rounds looked for in the output below.
    const std::string command = std::string(ZORVANT_SOURCE_DIR) + "/tools/balance --build '" + buildDir() +
                                "' --games 1,7 --levels 1,5 --skills 1 --reactions 0.15,0.6 --seeds 3 "
                                "--cliff-seeds 0 --jobs 2 --out '" +
                                dir + "' > '" + dir + "/out.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir + "/out.txt");

    std::istringstream csv(readFile(dir + "/balance.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line,
              "game,level,skill,reaction,rounds,wins,win_low,win_high,mean_score,mean_seconds,mean_coins");
    std::vector<std::string> cells;
    while (std::getline(csv, line)) {
        // game, level, skill, reaction, rounds
        size_t end = 0;
        // Steps from comma to comma; after the first field the search starts one past the last
        // comma found. For "1,1,1.0,0.15,3,2" the end moves through 1, 3, 7, 12 and 14, leaving
        // "1,1,1.0,0.15,3". The results after that are left out, and a line with too few commas is
        // kept whole.
        for (int field = 0; field < 5 && end != std::string::npos; ++field)
            end = line.find(',', end + (field > 0));
        cells.push_back(line.substr(0, end));
    }
    // The vectors are compared in order, so the rows must run by game, then level, then reaction.
    const std::vector<std::string> expected = {"1,1,1.0,0.15,3", "1,1,1.0,0.6,3",  "1,5,1.0,0.15,3",
                                               "1,5,1.0,0.6,3",  "7,1,1.0,0.15,3", "7,1,1.0,0.6,3",
                                               "7,5,1.0,0.15,3", "7,5,1.0,0.6,3"};
    EXPECT_EQ(cells, expected);
    // Game 7's top level is won by a quick player (most rounds: a person misses now and then) and lost
    // by a slow one.
    const std::string table = readFile(dir + "/balance.csv");
    // Reads the number right after the five leading fields; atoi stops at the next comma. A
    // missing row gives -1, which fails both checks below instead of passing as no wins.
    const auto winsOf = [&](const std::string& cell) {
        const size_t at = table.find(cell + ",");
        return at == std::string::npos ? -1 : std::atoi(table.c_str() + at + cell.size() + 1);
    };
    EXPECT_GE(winsOf("7,5,1.0,0.15,3"), 2);
    EXPECT_EQ(winsOf("7,5,1.0,0.6,3"), 0);
    // Compares just the eight-byte signature that opens a PNG file, not what is drawn.
    EXPECT_EQ(readFile(dir + "/balance.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(readFile(dir + "/out.txt").find("24 rounds"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The check plays the slice of a table again: it passes on the table made by this build and, once a
// point of it is changed, fails naming that point as it was and as it is.
TEST(BalanceCli, TheCheckAgreesWithItsOwnTableAndShowsAPointThatDiffers) {
    char pattern[] = "/tmp/zorvant-balance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, tool = std::string(ZORVANT_SOURCE_DIR) + "/tools/balance --build '" +
                                            buildDir() + "' --jobs 2 ";
    const std::string made =
        tool + "--skills 1 --reactions 0.25,0.4 --seeds 1 --cliff-seeds 0 --no-picture --out '" + dir +
        "' > '" + dir + "/out.txt' 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << readFile(dir + "/out.txt");
    const std::string check =
        tool + "--check --against '" + dir + "/balance.csv' > '" + dir + "/check.txt' 2>&1";
    // The untouched table has to pass first, so that the later failure can be put down to the one
    // changed point.
    ASSERT_EQ(std::system(check.c_str()), 0) << readFile(dir + "/check.txt");

    std::string table = readFile(dir + "/balance.csv");
    // The leading newline ties the match to the start of a row, so a game such as 11 cannot match.
    // Adding 1 steps over it, and also turns a failed find (npos) into 0, which the next line
    // catches.
    const size_t start = table.find("\n1,1,1.0,0.25,1,") + 1;
    ASSERT_NE(start, 0u) << table;
    const std::string shipped = table.substr(start, table.find('\n', start) - start);
    // game,level,skill,reaction,rounds,wins,...: the wins of the first point put one off.
    std::string changed = shipped;
    // The prefix is 15 characters long, so index 15 is the wins digit. With one round per point it
    // is 0 or 1, and swapping it keeps the row's length.
    const size_t wins = std::string("1,1,1.0,0.25,1,").size();
    changed[wins] = changed[wins] == '0' ? '1' : '0';
    table.replace(start, shipped.size(), changed);
    // The temporary stream closes at the end of this statement, so the table is fully written
    // before the check reads it.
    std::ofstream(dir + "/balance.csv", std::ios::binary) << table;
    const int status = std::system(check.c_str());
    // std::system returns a wait status, and the exit code may be taken from it only when
    // WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string out = readFile(dir + "/check.txt");
    EXPECT_NE(out.find(": 1 of "), std::string::npos) << out;
    // The minus line is the row from the altered table; the plus line is the row as played again,
    // which must equal the original to the last character.
    EXPECT_NE(out.find("- " + changed + "\n+ " + shipped + "\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// Every game the worker lists (the table of this build) plays a round to its end at the first level.
TEST(BalanceCli, TheWorkerPlaysARoundOfEveryGameItLists) {
    const std::string worker = buildDir() + "/app/zorvant-balance";
    char pattern[] = "/tmp/zorvant-balance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(std::system(("'" + worker + "' --list > '" + dir + "/list.txt'").c_str()), 0);
    std::istringstream list(readFile(dir + "/list.txt"));
    int games = 0;
    for (std::string id; std::getline(list, id); ++games) {
        SCOPED_TRACE("game " + id);
        const std::string out = dir + "/game" + id + ".txt";
        ASSERT_EQ(std::system(("'" + worker + "' --game " + id +
                               " --level 1 --reaction 0.25 --seeds 1 1 > '" + out + "' 2>&1")
                                  .c_str()),
                  0)
            << readFile(out);
        // game level reaction seed won score seconds coins skill
        const std::string text = readFile(out);
        // Errors share this file with the result, so the last match is taken. The worker prints
        // the reaction with three decimals, hence 0.250 for the 0.25 passed in.
        const size_t at = text.rfind(id + " 1 0.250 1 ");
        ASSERT_NE(at, std::string::npos) << text;
        std::istringstream line(text.substr(at));
        // Splits on white space up to the end of the text, with {} as the end iterator, so
        // anything printed after the result line would also break the count of nine.
        std::vector<std::string> fields(std::istream_iterator<std::string>(line), {});
        EXPECT_EQ(fields.size(), 9u) << text;
    }
    // Ties the worker's list to the table of games, and keeps an empty list from passing without a
    // round played.
    EXPECT_EQ(games, static_cast<int>(gameTable().size()));
    std::filesystem::remove_all(dir);
}

TEST(BalanceCli, AGameNotInTheBuildIsNamed) {
    const std::string command = std::string(ZORVANT_SOURCE_DIR) + "/tools/balance --build '" + buildDir() +
                                "' --games " + std::to_string(idOfNoGame()) +
                                " --no-picture --out /tmp > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

TEST(BalanceCli, TheWorkerNamesABadOptionAndExitsWithTwo) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The level case goes one past the 5 used in the grid above; the last case leaves out the
    // reaction and the seeds.
    const Case cases[] = {
        {"--game 1 --level 6 --reaction 0.25 --seeds 1 1", "bad value '6' for --level"},
        {"--game 1 --level 1 --reaction fast --seeds 1 1", "bad value 'fast' for --reaction"},
        {"--game 1 --level 1 --reaction 0.25 --seeds 1", "option --seeds needs FIRST and COUNT"},
        {"--game 1 --level 1 --reaction 0.25 --seeds 1 1 --fast", "unknown option '--fast'"},
        {"--game 1 --level 1", "are all needed"},
    };
    const std::string worker = buildDir() + "/app/zorvant-balance";
    char pattern[] = "/tmp/zorvant-balance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string err = std::string(pattern) + "/err.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Only the error stream is kept, so the message must be written there. The file is
        // overwritten for each case, so an earlier message cannot satisfy a later one.
        const int status =
            std::system(("'" + worker + "' " + c.arguments + " > /dev/null 2> '" + err + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(readFile(err).find(c.message), std::string::npos) << readFile(err);
    }
    std::filesystem::remove_all(std::string(pattern));
}

}  // namespace
