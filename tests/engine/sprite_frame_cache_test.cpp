// Sprite sheets into the frame cache, textures from PNG headers, and sprites made from both.
#include <gtest/gtest.h>

#include "engine/file_locator.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine_test_support.h"
#include "support/case_names.h"
#include "support/temp_resources.h"

using namespace zen;

namespace {

// One plain, one rotated and one trimmed frame on a 64 x 32 picture.
std::string sheet(const std::string& texture, const std::string& scale, const std::string& frames) {
    // The arguments go in as they are, without escaping. `scale` is a whole piece of markup, key
    // and value, so it can be left empty or carry other entries, as the nesting test does.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n"
           "<key>texture</key><string>" +
           texture + "</string>\n" + scale + "<key>frames</key><dict>\n" + frames +
           "</dict></dict></plist>\n";
}

// The turned frame gives its size as it lies in the picture, 8 x 16. Only the trimmed one has an
// offset and a source size; the other two rely on the defaults. All three fit in 64 x 32, the
// widest reaching x = 42.
const char* const THREE_FRAMES =
    "<key>menu/plain.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>20</integer><key>h</key><integer>10</integer></dict>\n"
    "<key>menu/turned.png</key><dict><key>x</key><integer>20</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>8</integer><key>h</key><integer>16</integer><key>rotated</key><true/></dict>\n"
    "<key>menu/trimmed.png</key><dict><key>x</key><integer>32</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>10</integer><key>h</key><integer>12</integer><key>rotated</key><false/>"
    "<key>offsetX</key><real>-3</real><key>offsetY</key><real>2</real>"
    "<key>sourceW</key><integer>24</integer><key>sourceH</key><integer>20</integer></dict>\n";

// Puts a picture and a good sheet in place for each test but does not load them, so tests can
// change files or the search directory first.
class SpriteFrameCacheTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        files.writePng("sheets/ui.png", 64, 32);
        // The sheet names its picture without a folder; it is found beside the sheet, in
        // `sheets/`.
        files.write("sheets/ui.plist", sheet("ui.png", "<key>scale</key><real>1</real>\n", THREE_FRAMES));
    }
    TempResources files;
    // This is the shared cache, not one per test. The exact frame counts below hold only when it
    // is empty at the start of a test.
    FrameCache& cache = FrameCache::shared();
};

}  // namespace

TEST_F(SpriteFrameCacheTest, LoadsPlainRotatedAndTrimmedFrames) {
    cache.loadSheet("sheets/ui.plist");
    EXPECT_TRUE(cache.isSheetLoaded("sheets/ui.plist"));
    ASSERT_EQ(cache.frameCount(), 3u);

    SpriteFrame* plain = cache.getFrame("menu/plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getName(), "menu/plain.png");
    EXPECT_EQ(plain->getRectSize(), Size(20, 10));
    // With no source size in the sheet, the original size equals the size of the rectangle.
    EXPECT_EQ(plain->getOriginalSize(), Size(20, 10));
    EXPECT_EQ(plain->getTexture()->getPixelWidth(), 64);
    // These sizes come from the PNG, as the sheet does not state them.
    EXPECT_EQ(plain->getTexture()->getPixelHeight(), 32);
    EXPECT_FLOAT_EQ(plain->getTexture()->getPointScale(), 1);

    SpriteFrame* turned = cache.getFrame("menu/turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // Stored turned: 8 x 16 in the picture, drawn 16 x 8.
    EXPECT_EQ(turned->getRectSize(), Size(16, 8));
    // The original size is turned too, since it defaults to the size as drawn.
    EXPECT_EQ(turned->getOriginalSize(), Size(16, 8));

    SpriteFrame* trimmed = cache.getFrame("menu/trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    // The rectangle stays in pixels of the picture and is not moved by the offset; only drawing
    // applies that.
    EXPECT_EQ(trimmed->getPixelRect().origin, Vec2(32, 0));
    EXPECT_EQ(trimmed->getRectSize(), Size(10, 12));
    EXPECT_EQ(trimmed->getOffset(), Vec2(-3, 2));
    // This is the size before the empty border was cut off, which layout has to use in place of 10
    // x 12.
    EXPECT_EQ(trimmed->getOriginalSize(), Size(24, 20));
    // Loading and the look-ups by name must not have reported anything on the way.
    EXPECT_TRUE(reportedMissingAssets().empty());
}

TEST_F(SpriteFrameCacheTest, HdSheetsHaveTwoPixelsPerPoint) {
    files.writePng("hd/sheets/ui.png", 128, 64);
    files.write(
        "hd/sheets/ui.plist",
        sheet(
            "ui.png", "<key>scale</key><real>2</real>\n",
            "<key>menu/plain.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
            "<key>w</key><integer>40</integer><key>h</key><integer>20</integer>"
            "<key>offsetX</key><real>4</real><key>offsetY</key><real>-2</real></dict>\n"));
    // Must come before the load: the same name `sheets/ui.plist` now leads to the copy under `hd`,
    // though the plain one exists too.
    FileLocator::shared().setSearchDirectory("hd");
    cache.loadSheet("sheets/ui.plist");
    SpriteFrame* plain = cache.getFrame("menu/plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->getTexture()->getPointScale(), 2);
    // 40 x 20 pixels at two pixels a point are 20 x 10 points, the same size as the plain sheet
    // gives.
    EXPECT_EQ(plain->getRectSize(), Size(20, 10));
    EXPECT_EQ(plain->getOriginalSize(), Size(20, 10));
    // Offsets are scaled like sizes: (4, -2) pixels become (2, -1) points.
    EXPECT_EQ(plain->getOffset(), Vec2(2, -1));
    Sprite* sprite = Sprite::createWithFrameName("menu/plain.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite measures in points, so a layout need not know which sheet was loaded.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
}

TEST_F(SpriteFrameCacheTest, LoadingTwiceIsHarmlessAndUnloadingDropsTheFrames) {
    cache.loadSheet("sheets/ui.plist");
    cache.loadSheet("sheets/ui.plist");
    EXPECT_EQ(cache.frameCount(), 3u);
    Sprite* sprite = Sprite::createWithFrameName("menu/plain.png");
    ASSERT_NE(sprite, nullptr);
    // Taken out while a sprite still shows one of its frames: only the cache forgets them.
    cache.unloadSheet("sheets/ui.plist");
    EXPECT_EQ(cache.frameCount(), 0u);
    EXPECT_FALSE(cache.isSheetLoaded("sheets/ui.plist"));
    // The sprite keeps the frame it shows.
    EXPECT_EQ(sprite->getDisplayFrame()->getRectSize(), Size(20, 10));
}

// A page brings some sheets after the launch has asked for them: such a sheet is no missing asset,
// and its frames are there at the first look-up after it came; one unloaded meanwhile never loads, and
// one that never comes is missing then.
TEST_F(SpriteFrameCacheTest, ASheetOnItsWayLoadsWhenItHasCome) {
    // Tells the locator which missing files are still to come. For now that is everything under
    // `late/`.
    FileLocator::shared().setArrivalCheck(
        [](const std::string& name) { return name.rfind("late/", 0) == 0; });
    cache.loadSheet("late/zib.plist");
    // Asking twice for a sheet that is still on its way must not load or report it twice.
    cache.loadSheet("late/zib.plist");
    cache.loadSheet("late/gone.plist");
    cache.loadSheet("late/never.plist");
    // Taking back a sheet that has not come yet cancels the request.
    cache.unloadSheet("late/gone.plist");
    EXPECT_FALSE(cache.isSheetLoaded("late/zib.plist"));
    EXPECT_EQ(cache.findFrame("menu/plain.png"), nullptr) << "not here yet";
    EXPECT_TRUE(reportedMissingAssets().empty());
    // The files of both sheets arrive, so `gone` stays out because it was unloaded and not for
    // want of a file.
    for (const char* name : {"late/zib", "late/gone"}) {
        files.writePng(std::string(name) + ".png", 64, 32);
        // Cutting the first five characters removes `late/`: `late/zib` gives `zib.png`, named as
        // seen from the sheet's own folder.
        files.write(std::string(name) + ".plist",
                    sheet(std::string(name).substr(5) + ".png", "", THREE_FRAMES));
    }
    // The two that came are no longer expected; only `never` is still on its way.
    FileLocator::shared().setArrivalCheck([](const std::string& name) { return name == "late/never.plist"; });
    // Nobody loads the sheet again: this look-up itself brings in what has come since.
    ASSERT_NE(cache.findFrame("menu/plain.png"), nullptr);
    EXPECT_TRUE(cache.isSheetLoaded("late/zib.plist"));
    // Checked by sheet name, because both sheets hold the same three frame names and the count
    // would be 3 either way.
    EXPECT_FALSE(cache.isSheetLoaded("late/gone.plist"));
    EXPECT_EQ(cache.frameCount(), 3u);
    EXPECT_TRUE(reportedMissingAssets().empty()) << "never.plist is still on its way";
    // With no check set, nothing counts as on its way, so the next look-up settles the last
    // waiting sheet as missing.
    FileLocator::shared().setArrivalCheck(nullptr);
    EXPECT_EQ(cache.findFrame("menu/none.png"), nullptr);
    // Only the sheet is in the list: the frame asked for just above was looked up with
    // `findFrame`, which does not report.
    EXPECT_EQ(reportedMissingAssets(), std::vector<std::string>{"late/never.plist"});
}

TEST_F(SpriteFrameCacheTest, AMissingSheetIsReportedOnceAndAddsNothing) {
    testing::internal::CaptureStderr();
    cache.loadSheet("sheets/none.plist");
    // The second request fails as well but must add no second line to the output.
    cache.loadSheet("sheets/none.plist");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "missing asset: sheets/none.plist\n");
    EXPECT_EQ(cache.frameCount(), 0u);
    EXPECT_FALSE(cache.isSheetLoaded("sheets/none.plist"));
}

TEST_F(SpriteFrameCacheTest, ASheetListOverItsCapIsRefusedUnread) {
    // Valid but padded past the cap: parsing it whole would cost memory in proportion.
    const std::string padded =
        sheet("ui.png", "", THREE_FRAMES + std::string(kSheetListFileCap, ' ') + THREE_FRAMES);
    // The frames stand on both sides of the padding, so the list is well-formed and only its size
    // can be the reason to refuse it.
    files.write("sheets/big.plist", padded);
    testing::internal::CaptureStderr();
    cache.loadSheet("sheets/big.plist");
    cache.loadSheet("sheets/big.plist");
    // The number is written out here while the padding uses the constant, so a change of the cap
    // has to be made in this text as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "missing asset: sheets/big.plist (" + std::to_string(padded.size()) +
                  " bytes: more than the 1048576 bytes a sheet list may have)\n");
    EXPECT_EQ(cache.frameCount(), 0u);
    // Empties the list of reports, since the one made here was expected.
    clearReportedMissingAssets();
}

TEST_F(SpriteFrameCacheTest, APictureLargerThanTheGameCanDrawIsRefusedFromItsHeader) {
    struct Case {
        const char* name;
        unsigned width, height;
        const char* report;  // "" when the picture is taken
    };
    // The limit holds for each side on its own and includes 4096 itself: 4097 x 16 is refused for
    // its width, 1 x 70000 for its height, and 4096 x 4096 is taken. The first case has 1.6
    // billion pixels, about 6.4 GB at four bytes each, so it must be turned down before any memory
    // is set aside for them.
    const Case cases[] = {
        {"bomb.png", 40000, 40000,
         "missing asset: bomb.png (40000 x 40000 pixels: larger than the 4096 x 4096 the game can draw)\n"},
        {"wide.png", 4097, 16,
         "missing asset: wide.png (4097 x 16 pixels: larger than the 4096 x 4096 the game can draw)\n"},
        {"tall.png", 1, 70000,
         "missing asset: tall.png (1 x 70000 pixels: larger than the 4096 x 4096 the game can draw)\n"},
        {"largest.png", 4096, 4096, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.writePng(c.name, c.width, c.height);
        testing::internal::CaptureStderr();
        Texture* texture = TextureCache::shared().load(c.name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        // A texture comes back exactly in the case that expects no report.
        EXPECT_EQ(texture != nullptr, *c.report == '\0');
    }
}

// `times` must not be negative: the cast would turn it into a huge size to reserve. Reserving
// first saves regrowing a string that reaches 1.4 MB for 200000 opening tags.
std::string repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Holds either the text of a sheet or a depth from which the test builds one. With a depth other
// than 0 the contents are ignored.
struct DamagedCase {
    const char* name;
    std::string contents;
    // Arrays nested this deep inside a sheet instead (made by the test: megabytes that every start of
    // the test program would otherwise build and copy while the cases are listed).
    int nesting = 0;
};

// GoogleTest finds this by the argument's type and prints the short name instead of the raw
// contents of the case.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

// Keeps the good picture from the base fixture, so that a sheet naming `ui.png` fails for its own
// damage and not for a missing texture.
class DamagedSheetTest : public SpriteFrameCacheTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSheetTest, IsReportedAndAddsNothing) {
    const int nesting = GetParam().nesting;
    // The deep arrays go where the scale would, as the value of an unknown key, so the rest of the
    // sheet is complete and correct.
    files.write("sheets/bad.plist",
                nesting ? sheet("ui.png",
                                "<key>deep</key>" + repeat("<array>", nesting) + repeat("</array>", nesting),
                                THREE_FRAMES)
                        : GetParam().contents);
    testing::internal::CaptureStderr();
    cache.loadSheet("sheets/bad.plist");
    std::string err = testing::internal::GetCapturedStderr();
    // Only the start of the message is checked, because the cases fail for different reasons.
    EXPECT_NE(err.find("missing asset: "), std::string::npos);
    // A sheet loads whole or not at all. Two of the cases put three good frames before a bad one,
    // and not even those three may stay behind.
    EXPECT_EQ(cache.frameCount(), 0u);
    EXPECT_EQ(cache.findFrame("menu/plain.png"), nullptr);
}

// Each case has one thing wrong. The truncated sheet is cut at 200 characters, inside the
// texture's name and so before any frame. The frame outside the picture starts at x = 60 and is 10
// wide, ending at 70 where the picture ends at 64. A scale of 0 must be refused because pixel
// sizes are divided by it.
INSTANTIATE_TEST_SUITE_P(
    Sheets, DamagedSheetTest,
    ::testing::Values(
        DamagedCase{"not_xml", "this is not a property list"},
        DamagedCase{"truncated", sheet("ui.png", "", THREE_FRAMES).substr(0, 200)},
        DamagedCase{"no_frames", "<plist><dict><key>texture</key><string>ui.png</string></dict></plist>"},
        DamagedCase{"no_texture", "<plist><dict><key>frames</key><dict/></dict></plist>"},
        DamagedCase{"missing_texture_file", sheet("gone.png", "", THREE_FRAMES)},
        DamagedCase{"bad_scale", sheet("ui.png", "<key>scale</key><real>0</real>", THREE_FRAMES)},
        DamagedCase{
            "frame_without_width",
            sheet("ui.png", "",
                  std::string(THREE_FRAMES) +
                      "<key>x.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                      "<key>h</key><integer>4</integer></dict>")},
        DamagedCase{
            "frame_outside_the_picture",
            sheet(
                "ui.png", "",
                std::string(THREE_FRAMES) +
                    "<key>x.png</key><dict><key>x</key><integer>60</integer><key>y</key><integer>0</integer>"
                    "<key>w</key><integer>10</integer><key>h</key><integer>4</integer></dict>")},
        DamagedCase{"key_without_value", "<plist><dict><key>texture</key></dict></plist>"},
        // Well-formed, but so deep that a value tree of it would overflow the stack when destroyed.
        DamagedCase{"nested_too_deep", "", 200000}),
    CaseName());

TEST_F(SpriteFrameCacheTest, MissingFramesAreReportedOnceUnlessOptional) {
    testing::internal::CaptureStderr();
    // `findFrame` is for optional frames and prints nothing; the one line expected below comes
    // from `getFrame`.
    EXPECT_EQ(cache.findFrame("menu/none.png"), nullptr);
    EXPECT_EQ(cache.getFrame("menu/none.png"), nullptr);
    // Asks for the same name again: no sprite is made, and no second line is printed.
    EXPECT_EQ(Sprite::createWithFrameName("menu/none.png"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "missing asset: menu/none.png\n");
}

TEST_F(SpriteFrameCacheTest, SpritesFromFilesAndFrames) {
    files.writePng("bg/menu_bg.png", 48, 32);
    // The name says PNG but the content does not, so the header decides and not the ending.
    files.write("bg/not_a_png.png", "GIF89a and then some more bytes");
    Sprite* picture = Sprite::createWithFile("bg/menu_bg.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), Size(48, 32));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->getFileName(), "bg/menu_bg.png");
    // The sprite uses the very texture the cache holds under that name, not a copy of its own.
    EXPECT_EQ(TextureCache::shared().find("bg/menu_bg.png"), picture->getTexture());
    Json::Value out;
    picture->describe(out);
    EXPECT_EQ(out["type"].asString(), "Sprite");
    EXPECT_EQ(out["file"].asString(), "bg/menu_bg.png");
    // A sprite made from a file names the file and has no `frame` entry.
    EXPECT_FALSE(out.isMember("frame"));

    testing::internal::CaptureStderr();
    EXPECT_EQ(Sprite::createWithFile("bg/none.png"), nullptr);
    EXPECT_EQ(Sprite::createWithFile("bg/not_a_png.png"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    // A missing file and one that is no PNG get the same wording, one line each.
    EXPECT_EQ(err, "missing asset: bg/none.png\nmissing asset: bg/not_a_png.png\n");

    cache.loadSheet("sheets/ui.plist");
    Sprite* sprite = Sprite::createWithFrameName("menu/trimmed.png");
    ASSERT_NE(sprite, nullptr);
    // The content has the untrimmed size, while the texture rectangle covers only the 10 x 12 that
    // were kept.
    EXPECT_EQ(sprite->getContentSize(), Size(24, 20));
    EXPECT_EQ(sprite->getTextureRect().size, Size(10, 12));
    sprite->setDisplayFrameName("menu/plain.png");
    // Changing the frame also changes the content size, so anything laid out by it has to be
    // placed again.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getFrameName(), "menu/plain.png");
    // Only keeps the expected report off the test's output; its text is not compared.
    testing::internal::CaptureStderr();
    sprite->setDisplayFrameName("menu/none.png");
    testing::internal::GetCapturedStderr();
    // An unknown name leaves the sprite with the frame it had.
    EXPECT_EQ(sprite->getFrameName(), "menu/plain.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(cache.findFrame("menu/plain.png")));
    // Starts from an empty value, so that the `frame` entry can only come from this call and the
    // earlier `file` entry is gone.
    sprite->describe(out = Json::Value());
    EXPECT_EQ(out["frame"].asString(), "menu/plain.png");
}

TEST_F(SpriteFrameCacheTest, SpriteDrawsTheTrimmedPictureAtItsOffsetTintedAndMirrored) {
    cache.loadSheet("sheets/ui.plist");
    Sprite* sprite = Sprite::createWithFrameName("menu/trimmed.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setColor(Color3(10, 20, 30));
    sprite->setOpacity(100);
    enginetest::RecordingRenderer renderer;
    sprite->draw(renderer, Affine::identity());
    ASSERT_EQ(renderer.quads.size(), 1u);
    // `q` refers into the renderer's list, which may move when the next draw adds to it. It is
    // therefore used only up to that draw, and later quads are looked up by index.
    const auto& q = renderer.quads[0];
    // Content 24 x 20; the 10 x 12 picture's centre is 3 left of and 2 above the content's centre.
    EXPECT_FLOAT_EQ(q.quad.origin.x, 4);
    // The content's centre is (12, 10) and the offset (-3, 2) moves it to (9, 12). Taking off half
    // the picture, (5, 6), gives the corner (4, 6).
    EXPECT_FLOAT_EQ(q.quad.origin.y, 6);
    EXPECT_EQ(q.quad.size, Size(10, 12));
    // The source is in pixels of the sheet's picture, so the offset does not show in it.
    EXPECT_EQ(q.source.origin, Vec2(32, 0));
    EXPECT_FALSE(q.flipX);
    EXPECT_EQ(q.tint.r, 10);
    EXPECT_EQ(q.tint.b, 30);
    // The opacity reaches the renderer as the alpha of the tint.
    EXPECT_EQ(q.tint.a, 100);

    sprite->setFlipX(true);
    sprite->draw(renderer, Affine::identity());
    ASSERT_EQ(renderer.quads.size(), 2u);
    // Mirroring turns the offset round as well: 12 + 3 - 5 = 10. Turning only the picture over
    // would leave it at 4, and the trimmed border would be on the wrong side.
    EXPECT_FLOAT_EQ(renderer.quads[1].quad.origin.x, 10);
    EXPECT_TRUE(renderer.quads[1].flipX);

    Sprite* turned = Sprite::createWithFrameName("menu/turned.png");
    turned->draw(renderer, Affine::identity());
    EXPECT_TRUE(renderer.quads[2].rotated);
    // The quad has the size as drawn, 16 x 8. The flag above tells the renderer that the source
    // lies turned in the picture.
    EXPECT_EQ(renderer.quads[2].quad.size, Size(16, 8));
}

TEST_F(SpriteFrameCacheTest, SmoothFilteringIsKeptOnTheTexture) {
    cache.loadSheet("sheets/ui.plist");
    Sprite* sprite = Sprite::createWithFrameName("menu/plain.png");
    sprite->setSmooth(false);
    // The setting is read back from the texture. Sprites drawing from the same picture share it,
    // so changing it for one changes it for the others.
    EXPECT_FALSE(sprite->getTexture()->isSmooth());
    // Both values are tried, so the test does not depend on which one a texture starts with.
    sprite->setSmooth(true);
    EXPECT_TRUE(sprite->getTexture()->isSmooth());
}
