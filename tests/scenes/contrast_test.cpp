// The yellow numbers (the shop's gold and prices, the selector's scores) read against the art behind
// them: on the drawn frame, at both art scales, the glyphs' colour has a contrast ratio of at least
// 3:1 to the pixels under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/render/sdl_renderer.h"
#include "scenes/scene_test.h"
#include "view/CheckPoint.h"
#include "view/ShopItem.h"
#include "view/ShopView.h"

namespace {

// Relative luminance of an sRGB colour (0 black .. 1 white).
double luminance(int r, int g, int b) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct ScaleCase {
    const char* name;
    int width, height;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class ContrastTest : public SceneTest, public ::testing::WithParamInterface<ScaleCase> {
  protected:
    ContrastTest() { frameSize = zen::Size(GetParam().width, GetParam().height); }

    void enterScene(const char* name, std::initializer_list<RecordEdit> edits) {
        prepareRecord(edits);
        boot();
        ASSERT_TRUE(startAt(name));
        settle();
        runSeconds(1.5f);
        ASSERT_TRUE(platform().enableDrawing());
        renderer = platform().getOffscreenRenderer();
        ASSERT_NE(renderer, nullptr);
    }

    /// Labels of that colour whose parent is a T, lying wholly on the frame.
    template <class T>
    std::vector<zen::Label*> labelsOn(zen::Color3 colour) const {
        std::vector<zen::Label*> found;
        for (zen::Label* label : nodesOfType<zen::Label>()) {
            const zen::Color3 c = label->getColor();
            if (!dynamic_cast<T*>(label->getParent()) || c.r != colour.r || c.g != colour.g ||
                c.b != colour.b)
                continue;
            const zen::Vec2 low = label->convertToWorldSpace(zen::Vec2());
            const zen::Size size = label->getContentSize();
            if (low.x >= 0 && low.y >= 0 && low.x + size.width <= 480 && low.y + size.height <= 320)
                found.push_back(label);
        }
        return found;
    }

    /// The label's box in frame pixels (origin top-left): x0, y0, x1, y1.
    std::vector<int> pixelBox(zen::Label* label) const {
        const float scale = GetParam().width / 480.0f;
        const zen::Vec2 low = label->convertToWorldSpace(zen::Vec2());
        const zen::Size size = label->getContentSize();
        return {int(std::floor(low.x * scale)), int(std::floor((320 - low.y - size.height) * scale)),
                int(std::ceil((low.x + size.width) * scale)), int(std::ceil((320 - low.y) * scale))};
    }

    std::vector<zen::Color4> grab(const std::vector<int>& box) {
        std::vector<zen::Color4> pixels;
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x) pixels.push_back(renderer->readPixel(x, y));
        return pixels;
    }

    /// Draws the frame with and without the labels, and checks each label's glyph pixels: the ratio
    /// between the label's colour and the ground right under a glyph pixel is at least 3 for 95% of
    /// them (antialiased edges and a rare highlight may fall below).
    void expectReadable(const std::vector<zen::Label*>& labels, const char* what) {
        ASSERT_FALSE(labels.empty()) << what;
        std::vector<std::vector<int>> boxes;
        std::vector<std::vector<zen::Color4>> drawn, ground;
        zen::Director::shared().drawScene(*renderer);
        for (zen::Label* label : labels) {
            boxes.push_back(pixelBox(label));
            drawn.push_back(grab(boxes.back()));
        }
        for (zen::Label* label : labels) label->setVisible(false);
        zen::Director::shared().drawScene(*renderer);
        for (const auto& box : boxes) ground.push_back(grab(box));
        for (zen::Label* label : labels) label->setVisible(true);

        for (size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(std::string(what) + " \"" + labels[i]->getString() + "\"");
            const zen::Color3 c = labels[i]->getColor();
            const double text = luminance(c.r, c.g, c.b);
            std::vector<double> ratios;
            for (size_t k = 0; k < drawn[i].size(); ++k) {
                const zen::Color4 a = drawn[i][k], b = ground[i][k];
                // A glyph pixel: drawn close to the label's colour where the ground is something else.
                const int toText = std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b);
                const int change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                if (toText > 60 || change < 30) continue;
                ratios.push_back(contrastRatio(text, luminance(b.r, b.g, b.b)));
            }
            ASSERT_GT(ratios.size(), 20u);
            std::sort(ratios.begin(), ratios.end());
            const double low = ratios[ratios.size() / 20];
            EXPECT_GE(low, 3.0) << "lowest ratios from " << ratios.front() << ", median "
                                << ratios[ratios.size() / 2];
        }
    }

    zen::sdl::SdlRenderer* renderer = nullptr;
};

TEST_P(ContrastTest, TheShopsGoldReadsOnItsSign) {
    enterScene("shop", {records::gold(98765)});
    std::vector<zen::Label*> gold;
    if (auto* label = dynamic_cast<zen::Label*>(find<ShopView>()->getChildByTag(22))) gold.push_back(label);
    expectReadable(gold, "gold");
}

TEST_P(ContrastTest, ThePricesReadOnTheirBand) {
    enterScene("shop", {});
    const std::vector<zen::Label*> prices = labelsOn<ShopItem>(zen::Color3(255, 204, 0));
    EXPECT_EQ(prices.size(), 3u);
    expectReadable(prices, "price");
}

TEST_P(ContrastTest, TheScoresReadUnderTheTiles) {
    enterScene("selector", {records::won(1, 4096)});
    const std::vector<zen::Label*> scores = labelsOn<CheckPoint>(zen::Color3(255, 255, 0));
    EXPECT_EQ(scores.size(), 6u);
    expectReadable(scores, "score");
}

INSTANTIATE_TEST_SUITE_P(Scales, ContrastTest,
                         ::testing::Values(ScaleCase{"hd", 960, 640}, ScaleCase{"standard", 480, 320}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
