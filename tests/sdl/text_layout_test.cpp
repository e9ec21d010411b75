// Text measuring with the game's real fonts: widths, wrapping, explicit breaks, independence from the frame.
#include "engine/render/text_layout.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/director.h"
#include "engine/file_locator.h"
#include "engine/render/picture_source.h"
#include "support/temp_resources.h"

namespace {

// Measures strings through layoutText and compares the lines, widths and heights it returns with
// relations that hold for real fonts, such as a growing width or a ratio of sizes, rather than
// with stored pixel values. A box width of 0 asks for no wrapping, so the tests take natural
// widths that way and use them to judge wrapped results. The last test also draws text, and puts
// damaged font files in place to see another font used. One test changes the shared screen view
// and puts its frame size back.
const std::string kFont = std::string(ZORVANT_ASSET_DIR) + "/fonts/hylxtj.ttf";

using zen::sdl::layoutText;

// Puts the separator before every line but the first. Joining with a blank restores text whose
// breaks swallowed a blank; joining with nothing restores text broken between characters.
std::string joined(const zen::TextLayout& layout, const std::string& separator) {
    std::string all;
    for (size_t i = 0; i < layout.lines.size(); ++i) all += (i ? separator : "") + layout.lines[i].text;
    return all;
}

TEST(TextLayout, WidthGrowsWithTheText) {
    const char* texts[] = {"1", "12", "123", "1234 5", "1234 56789"};
    float previous = 0;
    for (const char* text : texts) {
        zen::TextLayout layout = layoutText(kFont, 20, text, 0);
        ASSERT_TRUE(layout.fontFound);
        ASSERT_EQ(layout.lines.size(), 1u) << text;
        EXPECT_GT(layout.size.width, previous) << text;
        EXPECT_FLOAT_EQ(layout.size.width, layout.lines[0].width);
        previous = layout.size.width;
    }
}

TEST(TextLayout, LineHeightComesFromTheFontAndScalesWithTheSize) {
    zen::TextLayout small = layoutText(kFont, 10, "Gold", 0);
    zen::TextLayout large = layoutText(kFont, 40, "Gold", 0);
    EXPECT_GE(small.lineHeight, 10 * 0.9f);
    EXPECT_NEAR(large.lineHeight / small.lineHeight, 4, 0.3);
    EXPECT_NEAR(large.size.width / small.size.width, 4, 0.4);
    EXPECT_FLOAT_EQ(large.size.height, large.lineHeight);
}

TEST(TextLayout, WrapsBetweenWordsAtTheBoxWidth) {
    const std::string text = "Tap the chicks before they reach the hero and collect every coin";
    zen::TextLayout layout = layoutText(kFont, 20, text, 150);
    ASSERT_GT(layout.lines.size(), 2u);
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 150.01f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NE(line.text.back(), ' ');
    }
    EXPECT_EQ(joined(layout, " "), text);
    EXPECT_FLOAT_EQ(layout.size.height, layout.lines.size() * layout.lineHeight);
    // Nothing is broken earlier than needed: each line plus the next word would not fit.
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        // With no blank in the line, find returns npos and substr takes the whole line, so a
        // one-word line still gives its first word.
        std::string next = layout.lines[i + 1].text.substr(0, layout.lines[i + 1].text.find(' '));
        EXPECT_GT(layoutText(kFont, 20, layout.lines[i].text + " " + next, 0).size.width, 150) << i;
    }
}

TEST(TextLayout, WrapsChineseBetweenCharactersAndKeepsPunctuationOnTheLine) {
    const std::string text = "你确定要退出游戏吗，所有进度都已经保存好了。";
    zen::TextLayout layout = layoutText(kFont, 20, text, 100);
    ASSERT_GT(layout.lines.size(), 1u);
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 100.01f + 20) << line.text;  // a closing mark may hang past the edge
        // rfind with start position 0 can match only at the front, so 0 means the line begins with
        // the mark and npos that it does not.
        EXPECT_NE(line.text.rfind("，", 0), 0u) << "a line starts with a comma";
        EXPECT_NE(line.text.rfind("。", 0), 0u) << "a line starts with a full stop";
    }
    EXPECT_EQ(joined(layout, ""), text);
}

TEST(TextLayout, ExplicitBreaksMakeLines) {
    struct Case {
        const char* text;
        // A break ends one line and starts another even with nothing after it: "end\n" counts 2
        // lines, and the middle of "one\n\nthree" counts as a line of full height, giving 3 line
        // heights.
        size_t lines;
    } cases[] = {{"one", 1}, {"one\ntwo", 2}, {"one\n\nthree", 3}, {"end\n", 2}, {"", 0}};
    for (const Case& c : cases) {
        zen::TextLayout layout = layoutText(kFont, 16, c.text, 0);
        EXPECT_EQ(layout.lines.size(), c.lines) << c.text;
        EXPECT_FLOAT_EQ(layout.size.height, c.lines * layout.lineHeight) << c.text;
    }
    EXPECT_EQ(layoutText(kFont, 16, "one\n\nthree", 0).lines[1].text, "");
}

TEST(TextLayout, ATabIndentsLikeFourBlanksInsteadOfDrawingAMissingGlyph) {
    zen::TextLayout tabbed = layoutText(kFont, 20, "\tYou give us review", 0);
    ASSERT_EQ(tabbed.lines.size(), 1u);
    EXPECT_EQ(tabbed.lines[0].text, "    You give us review");
    EXPECT_FLOAT_EQ(tabbed.size.width, layoutText(kFont, 20, "    You give us review", 0).size.width);
}

TEST(TextLayout, ALineMayBreakAfterAColonInsideAWord) {
    const std::string text = "ZorvantStyle:Invincible";
    // The unwrapped width sets both boxes, so they follow the font's real widths: one point more
    // fits the text, while 80 percent of it forces a break.
    const float oneLine = layoutText(kFont, 12, text, 0).size.width;
    zen::TextLayout wide = layoutText(kFont, 12, text, oneLine + 1);
    ASSERT_EQ(wide.lines.size(), 1u);
    EXPECT_EQ(wide.lines[0].text, text);
    zen::TextLayout narrow = layoutText(kFont, 12, text, oneLine * 0.8f);
    ASSERT_EQ(narrow.lines.size(), 2u);
    EXPECT_EQ(narrow.lines[0].text, "ZorvantStyle:");
    EXPECT_EQ(narrow.lines[1].text, "Invincible");
}

TEST(TextLayout, AWordWiderThanTheBoxIsSplitBetweenCharacters) {
    zen::TextLayout layout = layoutText(kFont, 20, "ab 1234567890123456789", 60);
    ASSERT_GE(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, "ab");
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 60.01f) << line.text;
    // The blank after "ab" is dropped at the break, so joining with nothing gives the text without
    // it and shows that no digit was lost or doubled.
    EXPECT_EQ(joined(layout, ""), "ab1234567890123456789");
}

TEST(TextLayout, SizesInPointsDoNotDependOnTheFrame) {
    const zen::Size frames[] = {{480, 320}, {960, 640}, {1000, 500}};
    zen::ScreenView& view = zen::ScreenView::shared();
    const zen::Size saved = view.getFrameSize();
    view.setFrameSize(frames[0]);
    zen::TextLayout reference = layoutText(kFont, 18, "Best score: 1250 and more text to wrap", 120);
    for (const zen::Size& frame : frames) {
        view.setFrameSize(frame);
        zen::TextLayout layout = layoutText(kFont, 18, "Best score: 1250 and more text to wrap", 120);
        EXPECT_EQ(layout.size, reference.size);
        EXPECT_EQ(layout.lines.size(), reference.lines.size());
    }
    // The view is shared by the whole process, so the old size must return for later tests. The
    // checks in the loop are EXPECT, which carry on after a failure, so this line is still
    // reached.
    view.setFrameSize(saved);
}

TEST(TextLayout, AFractionalSizeScalesTheWholeSizeMetrics) {
    zen::TextLayout whole = layoutText(kFont, 20, "12345", 0);
    zen::TextLayout half = layoutText(kFont, 10, "12345", 0);
    zen::TextLayout fractional = layoutText(kFont, 20.4f, "12345", 0);
    EXPECT_NEAR(fractional.size.width, whole.size.width * 20.4f / 20, 0.01);
    EXPECT_GT(half.size.width, 0);
}

TEST(TextLayout, AMissingFontGivesAnEmptyLayout) {
    zen::TextLayout layout = layoutText("/nonexistent/font.ttf", 20, "text", 0);
    EXPECT_FALSE(layout.fontFound);
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.size, zen::Size(0, 0));
    EXPECT_FALSE(layoutText("", 20, "text", 0).fontFound);
}

TEST(TextLayout, TheSecondFontMeasuresToo) {
    zen::TextLayout layout =
        layoutText(std::string(ZORVANT_ASSET_DIR) + "/fonts/hkhbt.ttf", 20, "确定 OK", 0);
    EXPECT_TRUE(layout.fontFound);
    EXPECT_GT(layout.size.width, 40);
}

}  // namespace

namespace {

// The ink (summed alpha) of a line of text drawn with `font`.
long inkOf(const std::string& font, const std::string& text) {
    SDL_Surface* line = zen::sdl::renderTextLine(font, 20, text, zen::Color4(255, 255, 255, 255));
    if (!line) return 0;
    long ink = 0;
    SDL_LockSurface(line);
    for (int y = 0; y < line->h; ++y) {
        // Rows are stepped in bytes by pitch, which may be larger than 4 * w; the top 8 bits of a
        // pixel are then read as its alpha.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
        for (int x = 0; x < line->w; ++x) ink += row[x] >> 24;
    }
    SDL_UnlockSurface(line);
    SDL_FreeSurface(line);
    return ink;
}

TEST(TextLayout, ABrokenFontIsNamedAndItsTextDrawnWithTheGamesOtherFont) {
    const std::string good = std::string(ZORVANT_ASSET_DIR) + "/fonts/hkhbt.ttf";
    std::string whole;
    ASSERT_TRUE(zen::FileLocator::readFile(kFont, whole));
    std::string random;
    unsigned seed = 5;
    // The fixed seed gives the same 50000 bytes on each run. Unsigned overflow wraps, and bits 16
    // to 23 are taken because the low bits of such a generator repeat quickly: from 5 the state
    // becomes 1222621274, whose low byte after the shift is 0xDF.
    for (int i = 0; i < 50000; ++i) random += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"zero-byte", "", "empty file"},
        {"random", random, "not a font"},
        // It still opens and measures, but its glyphs are blank.
        {"truncated", whole.substr(0, 100000), "truncated at 100000 bytes"},
    };
    TempResources files;
    const zen::TextLayout expected = layoutText(good, 20, "Gold 10", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.write(std::string(c.name) + "/hylxtj.ttf", c.bytes);
        const std::string stand = files.pathOf(std::string(c.name) + "/hkhbt.ttf");
        // The link puts the working font beside the broken one, so the expected message names the
        // link's path and not its target.
        ASSERT_EQ(symlink(good.c_str(), stand.c_str()), 0);
        const std::string broken = files.pathOf(std::string(c.name) + "/hylxtj.ttf");
        // The capture covers measuring and drawing, and the exact comparison below allows the
        // message once for the two calls together.
        testing::internal::CaptureStderr();
        const zen::TextLayout layout = layoutText(broken, 20, "Gold 10", 0);
        const long ink = inkOf(broken, "Gold 10");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "missing asset: " + broken + " (" + c.why + "; its text is drawn with " + stand + ")\n");
        EXPECT_FLOAT_EQ(layout.size.width, expected.size.width);
        // Equal ink alone would also hold if both drawings failed and gave 0.
        EXPECT_GT(ink, 0);
        EXPECT_EQ(ink, inkOf(good, "Gold 10"));
    }
}

}  // namespace
