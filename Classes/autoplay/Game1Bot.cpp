// Game 1's bot: reads the chicks in flight and the coins from the scene, and swipes like a player.
#include "autoplay/Game1Bot.h"

#include <cstdlib>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "view/game/GameView.h"

namespace {

// Where the bot's finger swipes: the middle of the field, clear of every button.
const zen::Vec2 kSwipeStart(240, 160);
const float kSwipeLength = 40;
// A coin whose pick-up has begun carries its spot index raised by this much in its tag.
const int kPickedTag = 100;

void addSwipe(std::vector<BotTouch>& touches, int direction) {
    touches.push_back({zen::TouchPhase::BEGAN, Game1Bot::FINGER, kSwipeStart});
    touches.push_back({zen::TouchPhase::ENDED, Game1Bot::FINGER,
                       zen::Vec2(kSwipeStart.x + direction * kSwipeLength, kSwipeStart.y)});
}

}  // namespace

GameView* Game1Bot::findGame(zen::Scene* scene) {
    if (!scene) return nullptr;
    for (zen::Node* child : scene->getChildren())
        if (auto* game = dynamic_cast<GameView*>(child)) return game;
    return nullptr;
}

bool Game1Bot::canPlay(zen::Scene* scene) const {
    GameView* game = findGame(scene);
    return game && !game->isPaused() && !game->isOver();
}

bool Game1Bot::isThreatened(const GameView& game, int lane) {
    const float pass = game.getPassScale(game.getStep());
    for (zen::Sprite* chick : *game.getChicks())
        if (chick->getTag() == lane && chick->getScale() >= pass) return true;
    return false;
}

int Game1Bot::chooseLane(const GameView& game) {
    const int current = game.getLane();
    bool safe[GameView::LANE_COUNT];
    for (int lane = 0; lane < GameView::LANE_COUNT; ++lane)
        safe[lane] = game.isInvincible() || !isThreatened(game, lane);
    // The lane changes the moment the finger lifts, so a coin two lanes away is as near as one beside.
    for (int lane = 0; lane < GameView::LANE_COUNT; ++lane) {
        zen::Sprite* coin = game.getCoins()->get(lane * GameView::STEP_COUNT + game.getStep());
        if (coin && coin->getTag() < kPickedTag && safe[lane]) return lane;
    }
    if (safe[current]) return current;
    int best = current;
    for (int lane = 0; lane < GameView::LANE_COUNT; ++lane)
        if (safe[lane] && (best == current || std::abs(lane - current) < std::abs(best - current)))
            best = lane;
    return best;
}

std::vector<BotTouch> Game1Bot::touchesFor(zen::Scene* scene) {
    std::vector<BotTouch> touches;
    GameView* game = findGame(scene);
    if (!game || game->isPaused() || game->isOver()) return touches;
    const int target = chooseLane(*game);
    for (int lane = game->getLane(); lane != target; lane += target > lane ? 1 : -1)
        addSwipe(touches, target > lane ? 1 : -1);
    return touches;
}
