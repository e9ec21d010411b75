// Game 4's bot: reads the risers, their holes and frames, and the items in flight from the scene.
#include "autoplay/Game4Bot.h"

#include <cstring>

#include "common/CutSprite.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "view/game/GameView4.h"

namespace {

// The item ends its flight a little above the hole's line, inside the risen part.
const float kAimAbove = 12;
// The same hole is not aimed at again this soon (the first throw may still be on its way).
const float kRetarget = 1.0f;
const float kFlyTime = 0.4f;

bool showsFrame(zen::Sprite* sprite, const char* prefix) {
    zen::SpriteFrame* frame = sprite->getDisplayFrame();
    return frame && frame->getName().compare(0, std::strlen(prefix), prefix) == 0;
}

// Drawn above the water line of its hole.
bool isRisen(CutSprite* riser) {
    return riser->isVisible() &&
           riser->getContentSize().height - (riser->getCutPoint().y - riser->getPositionY()) > 4;
}

}  // namespace

Game4Bot::Game4Bot(float reaction) : PacedBot(reaction, FINGER), sight(reaction) {}

bool Game4Bot::canPlay(zen::Scene* scene) const {
    GameView4* game = findLayer<GameView4>(scene);
    return game && !game->isPaused() && !game->isOver();
}

bool Game4Bot::meetsZib(const GameView4& game, zen::Vec2 t) {
    CutSprite* zib = game.getZib();
    if (!zib->isVisible() || game.getComboEffect()->isVisible()) return false;
    const zen::Size size = zib->getContentSize();
    const zen::Vec2 cut = zib->getCutPoint();
    const zen::Rect box(cut.x - size.width / 2, cut.y, size.width, size.height);
    zen::Sprite* hand = game.getHand();
    const zen::Vec2 s(hand->getPositionX(), hand->getPositionY() + hand->getContentSize().height);
    const zen::Vec2 c1(s.x, s.y + t.y);
    zen::Sprite* held = game.getItemInHand();
    const zen::Size item = held->getContentSize();
    for (int i = 1; i <= 20; ++i) {
        const float u = static_cast<float>(i) / 20, v = 1 - u;
        const zen::Vec2 at = s * (v * v * v) + c1 * (3 * v * v * u) + t * (3 * v * u * u + u * u * u);
        const float scale = 1 + ((480 - t.y) / 480 - 1) * u;
        const float w = item.width * scale * 0.75f, h = item.height * scale * 0.75f;
        if (box.intersects(zen::Rect(at.x - w / 2, at.y - h / 2, w, h))) return true;
    }
    return false;
}

void Game4Bot::look(zen::Scene* scene, float now, bool mayAct) {
    GameView4* game = findLayer<GameView4>(scene);
    if (!game) return;
    Seen seen;
    CutSprite* child = game->getChild();
    if (isRisen(child) && !showsFrame(child, "childHit/")) {
        seen.child = true;
        seen.childHole = child->getCutPoint();
    }
    CutSprite* coin = game->getCoin();
    if (isRisen(coin) && !showsFrame(coin, "goldef/")) {
        seen.coin = true;
        seen.coinHole = coin->getCutPoint();
    }
    sight.record(now, seen);
    Seen then;
    if (!mayAct || game->getItems()->count() > 0 || !sight.recall(now, then)) return;
    zen::Vec2 hole;
    if (then.child)
        hole = then.childHole;
    else if (then.coin)
        hole = then.coinHole;
    else
        return;
    if (hole == lastTarget && now - lastThrow < kRetarget + kFlyTime) return;
    const zen::Vec2 target(hole.x, hole.y + kAimAbove);
    if (meetsZib(*game, target)) return;
    lastTarget = hole;
    lastThrow = now;
    tap(target);
}
