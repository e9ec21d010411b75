// The template game's bot.
#include "autoplay/starfall/StarfallBot.h"

#include <cmath>

#include "view/game/starfall/StarfallGame.h"

namespace {

// Where the finger drags, clear of the HUD's buttons.
const float kDragY = 150;

}  // namespace

Gesture StarfallBot::decide() {
    const Sight* seen = lastSeen();
    // Until the basket is seen where the last drag left it, a new drag would go by an old picture.
    if (!seen || seen->time < getGestureEnd()) return Gesture();
    const SeenSprite* basket = seen->first("starfall/basket.png");
    if (!basket) return Gesture();
    const SeenSprite* lowest = nullptr;
    for (const SeenSprite* star : seen->showing("starfall/star.png"))
        if (star->position.y > StarfallGame::BASKET_Y && (!lowest || star->position.y < lowest->position.y))
            lowest = star;
    if (!lowest) return Gesture();
    // A rock about to land where the star will be: let it fall by first.
    for (const SeenSprite* rock : seen->showing("starfall/rock.png"))
        if (rock->position.y > StarfallGame::BASKET_Y && rock->position.y < lowest->position.y &&
            std::fabs(rock->position.x - lowest->position.x) < basket->size.width)
            return Gesture();
    const float dx = lowest->position.x - basket->position.x;
    // Already under it: a third of the basket's width either way still catches.
    if (std::fabs(dx) < basket->size.width / 6) return Gesture();
    const float from = basket->position.x;
    return stroke({zen::Vec2(from, kDragY), zen::Vec2(from + dx, kDragY)}, 0.08f + std::fabs(dx) / 1500.0f);
}
