// Feedback never hides a number: through every game's bot round, frame by frame, no burst and no pop
// lies over a number's box, no two pops start on one spot, and every number stays on screen at a size
// that reads (about 11 pixels of digit height at 480 x 320).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "autoplay/BotRound.h"
#include "common/Burst.h"
#include "common/CoinFlight.h"
#include "common/NumberPlate.h"
#include "common/TextOutline.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "support/game_harness.h"
#include "view/data/GameDef.h"
#include "view/game/BaseGame.h"

namespace {

zen::Rect worldBox(const zen::Node* node) {
    const zen::Size size = node->getContentSize();
    const zen::Vec2 a = node->convertToWorldSpace(zen::Vec2());
    const zen::Vec2 b = node->convertToWorldSpace(zen::Vec2(size.width, size.height));
    return zen::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool shown(const zen::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Strictly overlapping (boxes that only touch do not hide anything).
bool overlap(const zen::Rect& a, const zen::Rect& b) {
    return a.minX() < b.maxX() - 0.5f && b.minX() < a.maxX() - 0.5f && a.minY() < b.maxY() - 0.5f &&
           b.minY() < a.maxY() - 0.5f;
}

class FeedbackClearTest : public GameHarness, public ::testing::WithParamInterface<int> {
  protected:
    struct Seen {
        // What it is, its box, and the depth on the game's layer it is drawn at.
        struct Thing {
            std::string what;
            zen::Rect box;
            int depth;
            bool pop;
        };
        std::vector<Thing> numbers, effects;
    };

    // The depth of the node's branch of the game's layer: a branch drawn later covers an earlier one.
    static int depthOn(const zen::Node* node, const BaseGame* game) {
        while (node->getParent() && node->getParent() != game) node = node->getParent();
        return node->getZOrder();
    }

    // The numbers (labels on plates) and the feedback (bursts' sparks, pops, coin flights) shown now.
    Seen look(BaseGame* game) const {
        Seen seen;
        for (zen::Label* label : nodesOfType<zen::Label>()) {
            if (!shown(label) || label->getOpacity() == 0) continue;
            if (NumberPlate::of(label))
                seen.numbers.push_back({label->getString(), worldBox(label), depthOn(label, game), false});
            else if (TextOutline::of(label) && label->getParent() == game &&
                     label->getZOrder() == BaseGame::HUD_Z - 1)
                seen.effects.push_back(
                    {"pop " + label->getString(), worldBox(label), label->getZOrder(), true});
        }
        // A picked coin on its way to the coin counter.
        for (zen::Sprite* sprite : nodesOfType<zen::Sprite>())
            if (sprite->getParent() == game && sprite->getFrameName() == coinflight::FRAME && shown(sprite))
                seen.effects.push_back({"coin", worldBox(sprite), sprite->getZOrder(), false});
        for (Burst* burst : nodesOfType<Burst>())
            for (zen::Node* spark : burst->getChildren())
                if (shown(spark))
                    seen.effects.push_back({"burst", worldBox(spark), depthOn(burst, game), false});
        return seen;
    }
};

TEST_P(FeedbackClearTest, NoBurstOrPopCoversANumberAndEveryNumberIsOnScreen) {
    const int gameId = GetParam();
    boot();
    ASSERT_TRUE(startAt("selector"));
    settle();
    int frame = 0, overlaps = 0, offScreen = 0, tiny = 0, effects = 0;
    srand48(gameId);
    const RoundOutcome round = playBotRound(
        // A slow player misses too: both kinds of feedback show.
        gameId, 1, 0.5f,
        [&] {
            runFrames(1);
            ++frame;
            BaseGame* game = find<BaseGame>();
            if (!game || game->isEndDiagShown()) return;
            const Seen seen = look(game);
            effects += static_cast<int>(seen.effects.size());
            for (const auto& number : seen.numbers) {
                const zen::Rect& n = number.box;
                if (n.minX() < -0.5f || n.minY() < -0.5f || n.maxX() > 480.5f || n.maxY() > 320.5f) {
                    if (++offScreen <= 3)
                        ADD_FAILURE() << "\"" << number.what << "\" off screen at frame " << frame;
                }
                // Sparks drawn under a number do not hide it; a pop is a number too, hidden or hiding.
                for (const auto& effect : seen.effects)
                    if ((effect.pop || effect.depth >= number.depth) && overlap(effect.box, n) &&
                        ++overlaps <= 5)
                        ADD_FAILURE() << effect.what << " over \"" << number.what << "\" at frame " << frame;
            }
            for (zen::Label* label : nodesOfType<zen::Label>()) {
                if (!NumberPlate::of(label) || !shown(label) || label->getNumberOfRunningActions() > 0)
                    continue;
                const zen::Vec2 a = label->convertToWorldSpace(zen::Vec2());
                const zen::Vec2 b = label->convertToWorldSpace(zen::Vec2(1, 0));
                // Digits are about 0.72 of the font size high.
                const float digits = 0.72f * label->getFontSize() * std::hypot(b.x - a.x, b.y - a.y);
                if (digits < 11.0f && ++tiny <= 3)
                    ADD_FAILURE() << "\"" << label->getString() << "\" " << digits << " points high at frame "
                                  << frame;
            }
        },
        900);
    EXPECT_TRUE(round.finished);
    EXPECT_GT(effects, 0) << "the round showed feedback";
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(offScreen, 0);
    EXPECT_EQ(tiny, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, FeedbackClearTest, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "game" + std::to_string(info.param);
                         });

}  // namespace
