// Labels: content size from the platform's font metrics, boxes, missing fonts and drawing.
#include "engine/label.h"

#include <gtest/gtest.h>

#include "engine/platform.h"
#include "engine_test_support.h"
#include "support/temp_resources.h"

using namespace zen;

namespace {

// Every character is half the font size wide; a line is 1.25 font sizes high; wrapping splits evenly.
class FixedMetricsPlatform : public Platform {
  public:
    // Remembers the platform in force before installing itself; the member initialiser runs ahead
    // of the body, so previous cannot end up pointing at this object. The destructor puts the old
    // platform back.
    FixedMetricsPlatform() : previous(platform()) { setPlatform(this); }
    ~FixedMetricsPlatform() override { setPlatform(previous); }
    bool isLanguageChinese() override { return false; }
    TimeOfDay timeOfDay() override { return {}; }
    void showMessageBox(const std::string&, const std::string&) override {}
    TextLayout layoutText(const std::string& fontPath, float fontSize, const std::string& text,
                          float wrapWidth) override {
        // Records the arguments before measuring, so a test can check the resolved font path and
        // the wrap width that the label passed in.
        lastFont = fontPath;
        lastWrap = wrapWidth;
        ++layouts;
        TextLayout layout;
        layout.lineHeight = fontSize * 1.25f;
        float width = text.size() * fontSize / 2;
        int lines = 1;
        // A wrap width of 0 means no limit, so such text stays on one line at its natural width.
        if (wrapWidth > 0 && width > wrapWidth) {
            // Rounds the division up. The 19 characters of "a long line of text" at size 10 are 95
            // wide: at 60 that gives (95 + 59) / 60, cut to 2 lines, and at 40 it gives (95 + 39)
            // / 40, cut to 3.
            lines = static_cast<int>((width + wrapWidth - 1) / wrapWidth);
            width = wrapWidth;
        }
        // Each line holds the whole text rather than its share, so only the number of lines and
        // their widths mean anything here.
        for (int i = 0; i < lines; ++i) layout.lines.push_back({text, width});
        layout.size = Size(width, lines * layout.lineHeight);
        return layout;
    }
    Renderer* renderer() override { return nullptr; }
    AudioPlayer* audio() override { return nullptr; }

    std::string lastFont;
    // Starts at -1, a value no test passes, so reading 0 later proves that a layout call was made
    // without wrapping.
    float lastWrap = -1;
    int layouts = 0;

  private:
    Platform* previous;
};

class LabelTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Puts a file at the path the labels ask for, so the font lookup succeeds;
        // "fonts/none.ttf" is never written and stays missing.
        files.write("fonts/hylxtj.ttf", "not really a font, the fake platform does not care");
    }
    TempResources files;
    FixedMetricsPlatform host;
};

}  // namespace

TEST_F(LabelTest, ContentSizeComesFromTheFontMetrics) {
    Label* label = Label::create("120", "fonts/hylxtj.ttf", 20);
    ASSERT_NE(label, nullptr);
    // Three characters at 20 / 2 each are 30 wide, and one line is 20 * 1.25 = 25 high.
    EXPECT_EQ(label->getContentSize(), Size(30, 25));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(host.lastFont, files.root + "/fonts/hylxtj.ttf");
    EXPECT_FLOAT_EQ(host.lastWrap, 0);

    label->setString("12345");
    EXPECT_EQ(label->getContentSize(), Size(50, 25));
    label->setFontSize(10);
    EXPECT_EQ(label->getContentSize(), Size(25, 12.5f));
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_FLOAT_EQ(label->getFontSize(), 10);

    // Setting the same text again does not measure again.
    int layouts = host.layouts;
    label->setString("12345");
    EXPECT_EQ(host.layouts, layouts);
}

TEST_F(LabelTest, ABoxFixesTheSizeAndWrapsAtItsWidth) {
    Label* label = Label::create("a long line of text", "fonts/hylxtj.ttf", 10, Size(60, 80), HAlign::LEFT,
                                 VAlign::CENTER);
    // The text itself would need only 2 * 12.5 = 25 of height, but the box given to create decides
    // the size.
    EXPECT_EQ(label->getContentSize(), Size(60, 80));
    EXPECT_FLOAT_EQ(host.lastWrap, 60);
    EXPECT_EQ(label->getLayout().lines.size(), 2u);
    EXPECT_EQ(label->getHorizontalAlignment(), HAlign::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), VAlign::CENTER);

    // A box without a height takes the wrapped text's height.
    label->setDimensions(Size(40, 0));
    EXPECT_EQ(label->getContentSize(), Size(40, 3 * 12.5f));
}

TEST_F(LabelTest, AMissingFontIsReportedOnceAndMeasuresEmpty) {
    testing::internal::CaptureStderr();
    Label* first = Label::create("hello", "fonts/none.ttf", 20);
    Label* second = Label::create("again", "fonts/none.ttf", 20);
    std::string err = testing::internal::GetCapturedStderr();
    // Comparing the whole captured output makes a second report, from the second label, fail the
    // test.
    EXPECT_EQ(err, "missing asset: fonts/none.ttf\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    EXPECT_FALSE(first->getLayout().fontFound);
    enginetest::RecordingRenderer renderer;
    first->draw(renderer, Affine::identity());
    // An empty layout must not reach the renderer, although the label still keeps its string for
    // the dump below.
    EXPECT_TRUE(renderer.texts.empty());
    Json::Value out;
    first->describe(out);
    EXPECT_EQ(out["text"].asString(), "hello");
}

TEST_F(LabelTest, DrawsItsTextInItsContentRectangle) {
    Label* label = Label::create("9", "fonts/hylxtj.ttf", 22);
    label->setColor(Color3(255, 0, 0));
    label->setOpacity(200);
    enginetest::RecordingRenderer renderer;
    label->draw(renderer, Affine::identity());
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0].fontPath, files.root + "/fonts/hylxtj.ttf");
    EXPECT_FLOAT_EQ(renderer.texts[0].fontSize, 22);
    // One character at 22 / 2 is 11 wide, and a line is 22 * 1.25 = 27.5 high.
    EXPECT_EQ(renderer.texts[0].box.size, Size(11, 27.5f));
    EXPECT_EQ(renderer.texts[0].color.r, 255);
    EXPECT_EQ(renderer.texts[0].color.g, 0);
    // The node's opacity arrives as the alpha of the text colour.
    EXPECT_EQ(renderer.texts[0].color.a, 200);

    Json::Value out;
    label->describe(out);
    EXPECT_EQ(out["type"].asString(), "Label");
    EXPECT_EQ(out["text"].asString(), "9");
    EXPECT_DOUBLE_EQ(out["fontSize"].asDouble(), 22);
    EXPECT_DOUBLE_EQ(out["w"].asDouble(), 11);
}
