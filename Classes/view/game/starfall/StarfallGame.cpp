// The template game's scene: the sky, the basket, the falling stars and rocks.
#include "view/game/starfall/StarfallGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/Utils.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "view/data/GameInfo.h"
#include "view/data/MagicInfo.h"
#include "view/game/starfall/StarfallLevel.h"

namespace {

// Runs one round of the catching game: a basket dragged sideways under things that fall from above
// the screen. init builds the scene and reads the level, then onStartPlay starts two timers, one
// adding things to the `falling` list and one lowering them. What reaches the rim leaves the list
// and goes to land, which scores it, takes time off the clock or lets it pass. The list holds
// plain pointers to child sprites, so a thing has to leave it before its sprite is removed.
const char* const kStar = "starfall/star.png";
const char* const kRock = "starfall/rock.png";
// A rock is tagged so that a landing tells it from a star.
const int kRockTag = 2;
// Every fifth star caught is also a coin.
const int kCoinEvery = 5;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

}  // namespace

const char* const StarfallGame::HINT_ENGLISH =
    "Drag anywhere to move the basket: catch the falling stars, let the rocks fall by. Catch enough stars "
    "before the clock runs out.\n\nTouch to continue";
const char* const StarfallGame::HINT_CHINESE =
    "在屏幕上拖动手指移动篮子：接住落下的星星，躲开石头。在时间用完之前接到足够的星星。\n\n触摸继续";
const char* const StarfallGame::BACKGROUND = "starfall/sky.png";

zen::Scene* StarfallGame::createScene() {
    return sceneWith(StarfallGame::create());
}

StarfallGame* StarfallGame::create() {
    return zen::createAutoreleased<StarfallGame>();
}

bool StarfallGame::init() {
    if (!BaseGame::init()) return false;
    const float W = winSize.width, H = winSize.height;
    // May be null: the later uses then fall back to 40 s, one thing a second, speed 100 and no
    // rocks, and no catch wins the round.
    levelData = store()->getLevelOf<StarfallLevel>(ID);
    if (zen::Sprite* bg = zen::Sprite::createWithFile(BACKGROUND)) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, -2);
    }
    basket = zen::Sprite::createWithFrameName("starfall/basket.png");
    if (basket) {
        // The picture's position is 14 points below the catching height: 92 - 14 = 78.
        basket->setPosition(W / 2, BASKET_Y - 14);
        addChild(basket, 2);
    }
    caughtLabel = zen::Label::create("0", "fonts/hylxtj.ttf", 24);
    caughtLabel->setColor(zen::Color3(255, 230, 90));
    caughtLabel->setPosition(W / 2 + 90, H - 18);
    markNumber(caughtLabel, kStar);
    addChild(caughtLabel, HUD_Z);
    // Replaces the "0" at once, with "0/8" at level 1, so it has to follow both the level read and
    // the label's creation.
    showCaught();
    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 40);
    return true;
}

void StarfallGame::onStartPlay() {
    schedule(ZEN_TIMER(StarfallGame::doSpawn), levelData ? levelData->getSpawnEvery() : 1.0f);
    schedule(ZEN_TIMER(StarfallGame::doFall), 0.02f);
}

void StarfallGame::onRoundEnd(bool) {
    // Only hides them. The star whose catch ended the round is already off this list, and land
    // removes it.
    for (zen::Sprite* thing : falling) thing->setVisible(false);
}

void StarfallGame::doSpawn(float) {
    if (!basket || !isPlaying()) return;
    const float W = winSize.width;
    // With a share of 25 the draws 0 to 24 give a rock; a share of 0 gives none.
    const bool rock = levelData && Utils::getRand(0, 99) < levelData->getRockShare();
    // Away from the basket, on either side where there is room.
    const float bx = basket->getPositionX();
    // With the basket at 100 in a window 480 wide, lowMax is -10, so the left has no room and x is
    // drawn from 210 to 460. Where both sides have room, a coin toss picks one.
    const float lowMax = bx - SPAWN_CLEARANCE, highMin = bx + SPAWN_CLEARANCE;
    const bool roomLow = lowMax > 20, roomHigh = highMin < W - 20;
    const bool low = roomLow && (!roomHigh || Utils::getRand(0, 1) == 0);
    const float x =
        low ? static_cast<float>(Utils::getRand(20, static_cast<int>(lowMax)))
            : static_cast<float>(Utils::getRand(static_cast<int>(highMin), static_cast<int>(W - 20)));
    zen::Sprite* thing = zen::Sprite::createWithFrameName(rock ? kRock : kStar);
    if (!thing) return;
    thing->setPosition(x, winSize.height + 16);
    addFalling(thing, rock);
}

void StarfallGame::addFalling(zen::Sprite* thing, bool rock) {
    addChild(thing, 1, rock ? kRockTag : 1);
    falling.push_back(thing);
}

void StarfallGame::doFall(float dt) {
    if (!isPlaying()) return;
    const float drop = (levelData ? levelData->getFallSpeed() : 100) * dt;
    // Landed things are gathered first and handled in a second loop, because erasing from
    // `falling` while walking it would break the iteration. At level 1 a 0.02 s step lowers a
    // thing by 90 * 0.02 = 1.8 points.
    std::vector<zen::Sprite*> landed;
    for (zen::Sprite* thing : falling) {
        const float y = thing->getPositionY() - drop;
        thing->setPositionY(y);
        if (y <= BASKET_Y) landed.push_back(thing);
    }
    for (zen::Sprite* thing : landed) {
        falling.erase(std::remove(falling.begin(), falling.end(), thing), falling.end());
        land(thing);
        // A catch can win the round; other things that landed in the same step then no longer
        // count.
        if (isOver()) return;
    }
}

// Half the catching width. The 1.6 repeats the scale onBtnUseSkill gives the picture, so change
// both together: a basket 80 wide reaches 40 to each side, or 64 when widened.
float StarfallGame::reach() const {
    const float half = basket ? basket->getContentSize().width / 2 : 40;
    return wide ? half * 1.6f : half;
}

// Compares only x, since doFall calls it once the thing is at rim height; the basket's very edge
// still catches. A missed star or rock has no effect.
void StarfallGame::land(zen::Sprite* thing) {
    const bool rock = thing->getTag() == kRockTag;
    const bool over = basket && std::fabs(thing->getPositionX() - basket->getPositionX()) <= reach();
    if (over && rock) {
        playMissFeedback(thing->getPosition(), caughtLabel, nullptr);
        if (countDown && levelData) countDown->reduceTime(levelData->getRockPenalty());
    } else if (over) {
        ++caught;
        showCaught();
        playHitFeedback(thing->getPosition(), caughtLabel);
        // Comes before the goal test, so with a goal of 10 the tenth star still brings its coin.
        if (caught % kCoinEvery == 0) addCoinCount(thing);
        if (levelData && caught >= levelData->getGoal()) endRound(true);
    }
    // Last, because the feedback and the coin above still use the sprite.
    thing->removeFromParent(true);
}

void StarfallGame::showCaught() {
    // Fits the longest case: two 32-bit numbers of 11 characters, the slash and the closing zero
    // make 24.
    char text[24];
    std::snprintf(text, sizeof text, "%d/%d", caught, levelData ? levelData->getGoal() : 0);
    caughtLabel->setString(text);
}

void StarfallGame::onTouchesMoved(const std::vector<zen::Touch*>& touches) {
    if (!basket || isPaused() || !isPlaying()) return;
    // The first finger steers; others change nothing.
    zen::Touch* touch = touches.front();
    const float half = basket->getContentSize().width / 2;
    // Adds the finger's step to the basket's place, so the basket doesn't jump to the finger: a
    // move from 150 to 162 takes it from 200 to 212.
    const float x = basket->getPositionX() + touch->getLocation().x - touch->getPreviousLocation().x;
    basket->setPositionX(std::max(half, std::min(winSize.width - half, x)));
}

void StarfallGame::onBtnUseSkill(MagicInfo* skill) {
    if (!isSkillZorvant(skill)) return;
    wide = true;
    if (basket) basket->setScaleX(1.6f);
    // The skill's attack value serves as the length of the effect. The task resets the flag and
    // the scale together, so the catching width and the picture stay in step.
    startTask(static_cast<float>(skill->attack), [this] {
        wide = false;
        if (basket) basket->setScaleX(1.0f);
    });
}
