// `zorvant --autoplay --campaign` end to end: headless, from a fresh save file, to the end of the
// progression at the default reaction and skill, then the run ends by itself; the save it leaves has
// passed every level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CampaignCli, PlaysTheProgressionHeadlessAndEndsTheRun) {
    char pattern[] = "/tmp/zorvant-campaign-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string run = std::string("'") + ZORVANT_BINARY +
                            "' --headless --mute --lang en --seed 5 --save '" + dir +
                            "/save.db' --autoplay --campaign";
    ASSERT_EQ(std::system((run + " > '" + dir + "/out.txt' 2> '" + dir + "/err.txt'").c_str()), 0);
    const std::string out = readFile(dir + "/out.txt");
    EXPECT_NE(out.find("campaign: level 1 game 1 won"), std::string::npos) << out;
    EXPECT_NE(out.find("campaign: stage 7 level 5 "), std::string::npos) << out;
    EXPECT_NE(out.find("campaign: finished:"), std::string::npos) << out;
    EXPECT_EQ(readFile(dir + "/err.txt").find("campaign: stopped"), std::string::npos);
    // Given the finished save again, there is nothing left to play.
    ASSERT_EQ(std::system((run + " > '" + dir + "/again.txt' 2>&1").c_str()), 0);
    const std::string again = readFile(dir + "/again.txt");
    EXPECT_NE(again.find("campaign: finished: 0 rounds played"), std::string::npos) << again;
    std::filesystem::remove_all(dir);
}

TEST(CampaignCli, ClosesTheStoreNoticeOnTheMenuAndPlays) {
    // A folder where the save should be: the menu opens with the notice that progress is not kept.
    char pattern[] = "/tmp/zorvant-campaign-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string run = std::string("'") + ZORVANT_BINARY +
                            "' --headless --mute --lang en --seed 5 --frames 6000 --save '" + dir +
                            "' --autoplay --campaign > '" + dir + "/out.txt' 2>/dev/null";
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::string out = readFile(dir + "/out.txt");
    EXPECT_NE(out.find("campaign: notice: "), std::string::npos) << out;
    EXPECT_NE(out.find("campaign: level 1 game 1 won"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

TEST(CampaignCli, NeedsAutoplay) {
    const std::string command =
        std::string("'") + ZORVANT_BINARY + "' --headless --campaign > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
