// `zorvant --autoplay` end to end: the executable's bot dismisses the hint and plays game 1 to the tally.
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Visible dialog layers of the dump that carry the given frame.
bool showsDialogWith(const Json::Value& node, const std::string& frame, bool visible = true) {
    const bool shown = visible && node["visible"].asBool();
    if (node["type"].asString() == "Sprite" && node["frame"].asString() == frame && shown) return true;
    for (const Json::Value& child : node["children"])
        if (showsDialogWith(child, frame, shown)) return true;
    return false;
}

TEST(AutoplayCli, PlaysGameOneFromItsHintToTheTally) {
    char pattern[] = "/tmp/zorvant-autoplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Level 1's round is won well within 60 s of play.
    const std::string command =
        std::string("'") + ZORVANT_BINARY +
        "' --headless --lang en --seed 7 --start game1 --autoplay --frames 3000 --dump '" + dir +
        "/dump.json' > '" + dir + "/out.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Json::Value dump;
    std::ifstream in(dir + "/dump.json");
    ASSERT_TRUE(Json::Reader().parse(in, dump));
    EXPECT_TRUE(showsDialogWith(dump["scene"], "gameui/win_en.png"));
    EXPECT_FALSE(showsDialogWith(dump["scene"], "gameui/fail_en.png"));
    std::filesystem::remove_all(dir);
}

// Launched the usual way, the bot is installed while the credit is up, before the sheets are loaded.
TEST(AutoplayCli, ABotStartedAtLaunchLeavesTheDialogsTheirPanels) {
    char pattern[] = "/tmp/zorvant-autoplay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/play.txt") << "wait 2.8\ntap 267 43\nwait 1\ntap 96 245\nwait 0.4\ndump " << dir
                                     << "/hint.json\nquit\n";
    const std::string command = std::string("'") + ZORVANT_BINARY +
                                "' --headless --lang en --seed 7 --autoplay --script '" + dir +
                                "/play.txt' 2> '" + dir + "/err.txt'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream err(dir + "/err.txt");
    const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(errors.find("missing asset"), std::string::npos) << errors;
    Json::Value dump;
    std::ifstream in(dir + "/hint.json");
    ASSERT_TRUE(Json::Reader().parse(in, dump));
    EXPECT_TRUE(showsDialogWith(dump["scene"], "gameui/addup_bg.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
