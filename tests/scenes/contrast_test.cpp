// The yellow numbers (the shop's gold and prices, the selector's scores) read against the art behind
// them: on the drawn frame, at both art scales, the glyphs' colour has a contrast ratio of at least
// 3:1 to the pixels under them. Every number of every game's screen, in every frame of a bot's round and
// on the tally after it, reads at 4.5:1 against what is really behind it: its plate where it has one,
// else the art (a rim does not count there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "autoplay/BotRound.h"
#include "common/NumberPlate.h"
#include "common/TextOutline.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/render/sdl_renderer.h"
#include "scenes/scene_test.h"
#include "support/table_ids.h"
#include "view/CheckPoint.h"
#include "view/ShopItem.h"
#include "view/ShopView.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameDef.h"
#include "view/data/GameInfo.h"
#include "view/game/BaseGame.h"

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

/// What the checks share: the frame's pixels with and without the labels, and the ratios of each
/// label's glyph pixels to the ground under them.
class ContrastCheck : public SceneTest {
  protected:
    explicit ContrastCheck(const ScaleCase& scale) : scaleCase(scale) {
        frameSize = zen::Size(scale.width, scale.height);
    }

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
        const float scale = scaleCase.width / 480.0f;
        const zen::Size size = label->getContentSize();
        const zen::Vec2 low = label->convertToWorldSpace(zen::Vec2());
        const zen::Vec2 high = label->convertToWorldSpace(zen::Vec2(size.width, size.height));
        return {int(std::floor(low.x * scale)), int(std::floor((320 - high.y) * scale)),
                int(std::ceil(high.x * scale)), int(std::ceil((320 - low.y) * scale))};
    }

    std::vector<zen::Color4> grab(const std::vector<int>& box) {
        std::vector<zen::Color4> pixels;
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x) pixels.push_back(renderer->readPixel(x, y));
        return pixels;
    }

    /// Draws the frame with and without the labels and gives, for each label, the sorted contrast
    /// ratios between its colour and the ground right under each of its glyph pixels. Where the rim
    /// counts, the ground of a label with a rim is the frame with its glyphs drawn in the rim's colour
    /// (the rim lies under them); else the ground of a label on a plate is the plate, and of any other
    /// label the frame without it. A glyph pixel is one drawn within `tolerance` of the
    /// label's colour where the ground is something else (a small tolerance leaves out the pixels that
    /// something in front, a flying item, tints).
    std::vector<std::vector<double>> glyphRatios(const std::vector<zen::Label*>& labels, int tolerance,
                                                 bool rimCounts = true) {
        std::vector<std::vector<int>> boxes;
        std::vector<std::vector<zen::Color4>> drawn, ground;
        zen::Director::shared().drawScene(*renderer);
        for (zen::Label* label : labels) {
            boxes.push_back(pixelBox(label));
            drawn.push_back(grab(boxes.back()));
        }
        std::vector<zen::Color3> colours;
        std::vector<const NumberPlate*> plates;
        for (zen::Label* label : labels) {
            colours.push_back(label->getColor());
            TextOutline* rim = TextOutline::of(label);
            NumberPlate* plate = NumberPlate::of(label);
            plates.push_back(!rimCounts && plate && plate->isShowing() ? plate : nullptr);
            if (rimCounts && rim)
                label->setColor(rim->getColor());
            else
                label->setVisible(false);
        }
        zen::Director::shared().drawScene(*renderer);
        for (size_t i = 0; i < labels.size(); ++i) {
            ground.push_back(grab(boxes[i]));
            // An opaque plate is all there is under the glyphs.
            if (const NumberPlate* plate = plates[i]) {
                const zen::Color3 p = plate->getColor();
                for (zen::Color4& pixel : ground.back()) pixel = zen::Color4(p.r, p.g, p.b, 255);
            }
            labels[i]->setColor(colours[i]);
            labels[i]->setVisible(true);
        }

        std::vector<std::vector<double>> all;
        for (size_t i = 0; i < labels.size(); ++i) {
            const zen::Color3 c = colours[i];
            const double text = luminance(c.r, c.g, c.b);
            std::vector<double> ratios;
            for (size_t k = 0; k < drawn[i].size(); ++k) {
                const zen::Color4 a = drawn[i][k], b = ground[i][k];
                const int toText = std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b);
                const int change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                if (toText > tolerance || change < 30) continue;
                ratios.push_back(contrastRatio(text, luminance(b.r, b.g, b.b)));
            }
            std::sort(ratios.begin(), ratios.end());
            all.push_back(ratios);
        }
        return all;
    }

    /// Each label's glyph pixels have a ratio of at least `least` to the ground under them for 95% of
    /// them (antialiased edges and a rare highlight may fall below).
    void expectReadable(const std::vector<zen::Label*>& labels, const char* what, double least = 3.0,
                        int tolerance = 60) {
        ASSERT_FALSE(labels.empty()) << what;
        const std::vector<std::vector<double>> all = glyphRatios(labels, tolerance);
        for (size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(std::string(what) + " \"" + labels[i]->getString() + "\"");
            const std::vector<double>& ratios = all[i];
            ASSERT_GT(ratios.size(), 20u);
            const double low = ratios[ratios.size() / 20];
            std::printf("contrast %s %s \"%s\": %.1f:1\n", scaleCase.name, what,
                        labels[i]->getString().c_str(), low);
            EXPECT_GE(low, least) << "lowest ratios from " << ratios.front() << ", median "
                                  << ratios[ratios.size() / 2];
        }
    }

    ScaleCase scaleCase;
    zen::sdl::SdlRenderer* renderer = nullptr;
};

class ContrastTest : public ContrastCheck, public ::testing::WithParamInterface<ScaleCase> {
  protected:
    ContrastTest() : ContrastCheck(GetParam()) {}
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

const ScaleCase kScales[] = {{"hd", 960, 640}, {"standard", 480, 320}};

/// A game 3 s into a level-1 round (the hint already seen, both skills owned), at one art scale.
class HudContrastTest : public ContrastCheck,
                        public ::testing::WithParamInterface<std::tuple<ScaleCase, int>> {
  protected:
    HudContrastTest() : ContrastCheck(std::get<0>(GetParam())) {}

    /// Every label on screen that says a number: shown, not faded out, wholly on the frame; while a
    /// dialog is up, only its own (what lies under its dimming is not there to be read).
    std::vector<zen::Label*> numbersOnScreen() const {
        std::vector<zen::Label*> found;
        zen::Node* dialog = nullptr;
        if (BaseGame* game = find<BaseGame>())
            for (zen::Node* diag :
                 {static_cast<zen::Node*>(game->getAddUpDiag()), static_cast<zen::Node*>(game->getFailDiag()),
                  static_cast<zen::Node*>(game->getPauseDiag())})
                if (diag && diag->isVisible()) dialog = diag;
        for (zen::Label* label : nodesOfType<zen::Label>()) {
            const std::string& text = label->getString();
            if (std::none_of(text.begin(), text.end(),
                             [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                continue;
            // A pop-up on its way (springing, rising, fading) is no number to read yet.
            bool shown = label->getOpacity() == 255 && label->getNumberOfRunningActions() == 0;
            bool inDialog = false;
            for (zen::Node* node = label; node && shown; node = node->getParent()) {
                shown = node->isVisible();
                inDialog = inDialog || node == dialog;
            }
            if (dialog && !inDialog) continue;
            const zen::Size size = label->getContentSize();
            const zen::Vec2 low = label->convertToWorldSpace(zen::Vec2());
            const zen::Vec2 high = label->convertToWorldSpace(zen::Vec2(size.width, size.height));
            if (shown && low.x >= 0 && low.y >= 0 && high.x <= 480 && high.y <= 320) found.push_back(label);
        }
        return found;
    }
};

TEST_P(HudContrastTest, EveryNumberOfTheGameReads) {
    const int game = std::get<1>(GetParam());
    const std::string name = startNameOf(game);
    prepareRecord({records::owned(0, 5), records::owned(1, 5)});
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    ASSERT_TRUE(platform().enableDrawing());
    renderer = platform().getOffscreenRenderer();
    ASSERT_NE(renderer, nullptr);
    // Every fifth frame of the round (a tenth of a second), then the tally or the fail dialog as it
    // slides in and counts up. A number hidden behind something in front of it (few glyph pixels left)
    // is skipped in that frame; a number on screen must read wherever it is seen.
    int frame = 0, looks = 0;
    std::map<std::string, double> least;
    auto look = [&] {
        const std::vector<zen::Label*> labels = numbersOnScreen();
        if (labels.empty()) return;
        const std::vector<std::vector<double>> all = glyphRatios(labels, 24, false);
        ++looks;
        for (size_t i = 0; i < labels.size(); ++i) {
            const std::vector<double>& ratios = all[i];
            if (ratios.size() <= 20) continue;
            const double low = ratios[ratios.size() / 20];
            const std::string what = labels[i]->getString();
            least[what] = least.count(what) ? std::min(least[what], low) : low;
            EXPECT_GE(low, 4.5) << name << " \"" << what << "\" at frame " << frame << " (median "
                                << ratios[ratios.size() / 2] << ")";
        }
    };
    srand48(game);
    const RoundOutcome round = playBotRound(
        game, 1, 0.25f,
        [&] {
            runFrames(1);
            if (++frame % 5 == 0) look();
        },
        200);
    EXPECT_TRUE(round.finished) << name;
    for (int k = 0; k < 30; ++k) {
        runSeconds(0.1f);
        look();
    }
    BaseGame* view = find<BaseGame>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isEndDiagShown()) << "the tally or the fail dialog was looked at";
    EXPECT_GT(looks, 100);
    for (const auto& entry : least)
        std::printf("contrast %s %s \"%s\": %.1f:1 at least\n", scaleCase.name, name.c_str(),
                    entry.first.c_str(), entry.second);
}

INSTANTIATE_TEST_SUITE_P(Games, HudContrastTest,
                         ::testing::Combine(::testing::ValuesIn(kScales), ::testing::ValuesIn(tableIds())),
                         [](const ::testing::TestParamInfo<std::tuple<ScaleCase, int>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_game" +
                                    std::to_string(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Scales, ContrastTest,
                         ::testing::Values(ScaleCase{"hd", 960, 640}, ScaleCase{"standard", 480, 320}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
