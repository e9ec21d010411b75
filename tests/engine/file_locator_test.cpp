// File look-up under the resource root with the "hd" directory first, and the missing-asset report.
#include "engine/file_locator.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_resources.h"

using namespace zen;

namespace {

// Tests look-up and reading against a temporary tree in which one picture exists in both places,
// one under the root alone and one under "hd" alone, so the contents tell which copy was found.
// The locator and the list of reported assets are shared by the whole process, so both are reset
// before and after a test; otherwise one test's search directory would leak into the next.
class FileLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files.write("game/both.png", "standard");
        files.write("hd/game/both.png", "hd");
        files.write("game/plain.png", "plain only");
        files.write("hd/game/sharp.png", "hd only");
        FileLocator::shared().setSearchDirectory("");
        clearReportedMissingAssets();
    }
    void TearDown() override {
        FileLocator::shared().setSearchDirectory("");
        clearReportedMissingAssets();
    }
    // A failed look-up gives an empty path, the read then fails and text stays empty, so "" stands
    // for not found.
    std::string contentsOf(const std::string& name) {
        std::string text;
        FileLocator::readFile(FileLocator::shared().fullPath(name), text);
        return text;
    }
    TempResources files;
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
        // Checked apart from the contents, which would also be "" if a path came back but could
        // not be read, as for the directory "game".
        EXPECT_EQ(path.empty(), std::string(c.contents).empty());
        EXPECT_EQ(contentsOf(c.name), c.contents);
        // Judged from the resolved path: with "hd" set, game/plain.png resolves under the root and
        // so counts as outside.
        EXPECT_EQ(FileLocator::shared().isInSearchDirectory(path), c.inSearchDirectory);
    }
}

TEST_F(FileLocatorTest, ReadingAMissingFileFails) {
    // Starting from a non-empty string shows that a failed read leaves the caller's text
    // untouched.
    std::string text = "kept";
    EXPECT_FALSE(FileLocator::readFile(files.root + "/nothing", text));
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
    // Names are kept in the order of their first report.
    EXPECT_EQ(reportedMissingAssets(), (std::vector<std::string>{"game/a.png", "snd/b.mp3"}));
    clearReportedMissingAssets();
    EXPECT_TRUE(reportedMissingAssets().empty());
}

}  // namespace
