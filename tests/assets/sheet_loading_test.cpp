// The generated sheets and pictures load through the engine's own loaders at both scales, with the
// sizes in points that the manifest promises, and dropping a game's sheets keeps the shared frames.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/file_locator.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/case_names.h"
#include "view/data/GameDef.h"

namespace {

// Checks the shipped sheets and pictures against the manifest, which supplies the expected names
// and sizes. Before a test the fixture points the engine's shared locator at one scale's folder,
// empties the shared caches and the record of missing assets, and reads the manifest. The tests
// then load through those caches and compare what comes back, once per scale. A manifest that does
// not parse is reported without stopping, and the size checks in the tests then end them.
Json::Value readManifest() {
    std::ifstream in(std::string(ZORVANT_ASSET_DIR) + "/manifest.json");
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << errors;
    return root;
}

struct Scale {
    const char* name;
    const char* searchDirectory;
    float pointScale;
};

// GoogleTest finds this by argument-dependent lookup and prints the scale's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Scale& s, std::ostream* out) {
    *out << s.name;
}

// The sheets the selector drops on entry: the games' own, from the table of games (the others stay
// loaded from launch on).
std::vector<std::string> gameSheets() {
    std::vector<std::string> sheets;
    for (const GameDef& game : gameTable())
        for (const char* sheet : game.sheets) sheets.push_back(sheet);
    return sheets;
}

class SheetLoading : public ::testing::TestWithParam<Scale> {
  protected:
    void SetUp() override {
        zen::FileLocator::shared().setResourceRoot(ZORVANT_ASSET_DIR);
        zen::FileLocator::shared().setSearchDirectory(GetParam().searchDirectory);
        // The caches outlive a test and names are the same at both scales, so they are emptied to
        // make the files load again from the folder just chosen.
        zen::FrameCache::shared().removeAll();
        zen::TextureCache::shared().removeAll();
        // Tests end by expecting this record to be empty, so reports from earlier tests must not
        // remain in it.
        zen::clearReportedMissingAssets();
        manifest = readManifest();
    }
    void TearDown() override {
        zen::FrameCache::shared().removeAll();
        zen::TextureCache::shared().removeAll();
        zen::FileLocator::shared().setSearchDirectory("");
    }
    void loadAllSheets() {
        for (const std::string& sheet : manifest["sheets"].getMemberNames()) {
            zen::FrameCache::shared().loadSheet(sheet);
            EXPECT_TRUE(zen::FrameCache::shared().isSheetLoaded(sheet)) << sheet;
        }
    }
    Json::Value manifest;
};

TEST_P(SheetLoading, EveryFrameLoadsWithItsSizeInPoints) {
    loadAllSheets();
    const Json::Value& frames = manifest["frames"];
    // The lower bound keeps an empty or cut-down manifest from passing with a loop that checks
    // next to nothing.
    ASSERT_GT(frames.size(), 400u);
    for (const std::string& name : frames.getMemberNames()) {
        zen::SpriteFrame* frame = zen::FrameCache::shared().findFrame(name);
        ASSERT_NE(frame, nullptr) << name;
        // The expected size does not depend on the scale: a frame listed as 50 wide must report 50
        // at point scale 1 and at 2.
        EXPECT_FLOAT_EQ(frame->getOriginalSize().width, frames[name]["w"].asFloat()) << name;
        EXPECT_FLOAT_EQ(frame->getOriginalSize().height, frames[name]["h"].asFloat()) << name;
        EXPECT_FLOAT_EQ(frame->getTexture()->getPointScale(), GetParam().pointScale) << name;
    }
    // The loop finds only frames that are missing; the equal count also catches loaded frames the
    // manifest does not list.
    EXPECT_EQ(zen::FrameCache::shared().frameCount(), frames.size());
    EXPECT_TRUE(zen::reportedMissingAssets().empty());
}

TEST_P(SheetLoading, PicturesHaveTheirSizeInPoints) {
    const Json::Value& pictures = manifest["pictures"];
    ASSERT_GT(pictures.size(), 15u);
    for (const std::string& name : pictures.getMemberNames()) {
        zen::Texture* texture = zen::TextureCache::shared().load(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_FLOAT_EQ(texture->getContentSize().width, pictures[name]["w"].asFloat()) << name;
        EXPECT_FLOAT_EQ(texture->getContentSize().height, pictures[name]["h"].asFloat()) << name;
        EXPECT_FLOAT_EQ(texture->getPointScale(), GetParam().pointScale) << name;
    }
    EXPECT_TRUE(zen::reportedMissingAssets().empty());
}

TEST_P(SheetLoading, DroppingTheGameSheetsKeepsEveryOtherFrame) {
    loadAllSheets();
    const std::vector<std::string> sheets = gameSheets();
    ASSERT_FALSE(sheets.empty());
    for (const std::string& sheet : sheets) {
        EXPECT_TRUE(manifest["sheets"].isMember(sheet)) << "a game of the table loads " << sheet;
        zen::FrameCache::shared().unloadSheet(sheet);
    }
    const Json::Value& frames = manifest["frames"];
    int dropped = 0, kept = 0;
    for (const std::string& name : frames.getMemberNames()) {
        bool inGameSheet = false;
        for (const std::string& sheet : sheets)
            inGameSheet = inGameSheet || frames[name]["sheet"].asString() == sheet;
        // Tests both directions at once: a frame of a dropped sheet must be gone, and any other
        // must still be found.
        EXPECT_EQ(zen::FrameCache::shared().findFrame(name) != nullptr, !inGameSheet) << name;
        ++(inGameSheet ? dropped : kept);
    }
    // both kinds of frame must be there, or the check above proves nothing
    EXPECT_GT(dropped, 0);
    EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, SheetLoading,
                         ::testing::Values(Scale{"standard", "", 1.0f}, Scale{"hd", "hd", 2.0f}), CaseName());

}  // namespace
