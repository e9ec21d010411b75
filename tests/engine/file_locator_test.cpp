// File look-up under the resource root with the "hd" directory first, and the missing-asset report.
#include "engine/file_locator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace zen;

namespace {

class FileLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvant-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        mkdir((root + "/hd").c_str(), 0755);
        mkdir((root + "/hd/game").c_str(), 0755);
        mkdir((root + "/game").c_str(), 0755);
        write("game/both.png", "standard");
        write("hd/game/both.png", "hd");
        write("game/plain.png", "plain only");
        write("hd/game/sharp.png", "hd only");
        saved = FileLocator::shared().getResourceRoot();
        FileLocator::shared().setResourceRoot(root);
        FileLocator::shared().setSearchDirectory("");
        clearReportedMissingAssets();
    }
    void TearDown() override {
        FileLocator::shared().setResourceRoot(saved);
        FileLocator::shared().setSearchDirectory("");
        clearReportedMissingAssets();
        std::string command = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(root + "/" + name) << text; }
    std::string contentsOf(const std::string& name) {
        std::string text;
        FileLocator::readFile(FileLocator::shared().fullPath(name), text);
        return text;
    }
    std::string root, saved;
};

TEST_F(FileLocatorTest, TheSearchDirectoryIsTriedBeforeTheRoot) {
    struct Case {
        const char* searchDirectory;
        const char* name;
        const char* contents;  // "" when not found
        bool inSearchDirectory;
    };
    const Case cases[] = {
        {"hd", "game/both.png", "hd", true},
        {"hd", "game/plain.png", "plain only", false},
        {"hd", "game/sharp.png", "hd only", true},
        {"", "game/both.png", "standard", false},
        {"", "game/sharp.png", "", false},
        {"hd", "game/none.png", "", false},
        {"hd", "game", "", false},  // a directory is not a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.searchDirectory) + " " + c.name);
        FileLocator::shared().setSearchDirectory(c.searchDirectory);
        const std::string path = FileLocator::shared().fullPath(c.name);
        EXPECT_EQ(path.empty(), std::string(c.contents).empty());
        EXPECT_EQ(contentsOf(c.name), c.contents);
        EXPECT_EQ(FileLocator::shared().isInSearchDirectory(path), c.inSearchDirectory);
    }
}

TEST_F(FileLocatorTest, ReadingAMissingFileFails) {
    std::string text = "kept";
    EXPECT_FALSE(FileLocator::readFile(root + "/nothing", text));
    EXPECT_FALSE(FileLocator::readFile("", text));
    EXPECT_EQ(text, "kept");
}

TEST_F(FileLocatorTest, AMissingAssetIsReportedOncePerName) {
    testing::internal::CaptureStderr();
    reportMissingAsset("game/a.png");
    reportMissingAsset("snd/b.mp3");
    reportMissingAsset("game/a.png");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "missing asset: game/a.png\nmissing asset: snd/b.mp3\n");
    EXPECT_EQ(reportedMissingAssets(), (std::vector<std::string>{"game/a.png", "snd/b.mp3"}));
    clearReportedMissingAssets();
    EXPECT_TRUE(reportedMissingAssets().empty());
}

}  // namespace
