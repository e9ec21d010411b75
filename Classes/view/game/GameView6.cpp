// Game 6: the floor and the old men, the crowd forming, the three fires, deaths, fingers on heroes,
// coins and the score.
#include "view/game/GameView6.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/Transient.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData6.h"
#include "view/game/GoalHint.h"
#include "view/game/ZIB.h"

namespace {

// Two tags because both actions run on the centre flame at once: fireCenter stops a path by its
// tag and leaves the burning animation going.
enum ActionTag { TAG_FLAME_ANIM = 1, TAG_FLAME_PATH };

const zen::Vec2 kFirstHeroAt(240, 100);
// Longer than the 0.27 s between two splits, so heroes overlap on their way out. The one before
// last is still in place 0.27 s before the last, which is why the last hero's move can stand for
// the whole crowd.
const float kFissionMove = 0.4f;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

// Falls back to an empty sprite when the frame is not found, so init can place the result and add
// it without a null check.
zen::Sprite* spriteOrBlank(const char* frameName) {
    zen::Sprite* sprite = zen::Sprite::createWithFrameName(frameName);
    return sprite ? sprite : zen::Sprite::create();
}

// A wall flame drawn only inside the strip its fire burns: what is seen burning is what kills.
class StripFlame : public zen::Sprite {
  public:
    // Follows the engine's ownership habit: the flame comes back autoreleased and lives on only if
    // a parent or container takes it before the pool drains.
    static StripFlame* create(const char* frameName) {
        auto* flame = new StripFlame();
        if (!flame->initWithFrameName(frameName)) flame->init();
        flame->autorelease();
        return flame;
    }
    void setStrip(const zen::Rect& rect) { strip = rect; }
    void visit(zen::Renderer& renderer, const zen::Affine& parentToWorld) override {
        // Leaves before the renderer is touched, so a hidden flame neither sets nor clears a clip.
        if (!isVisible()) return;
        // In design points, like everything drawn; it replaces an enclosing clip while the flame draws.
        renderer.setScissor(strip);
        zen::Sprite::visit(renderer, parentToWorld);
        // Without this, whatever is drawn after the flame would be cut to the strip as well.
        renderer.clearScissor();
    }

  private:
    // Set by fireLeft before the flame is shown; until then the flame is hidden, so the value is
    // not used for drawing.
    zen::Rect strip;
};

zen::IntervalAction* animate(const char* name, int frames) {
    return Utils::getAnimate(name, frames, 1);
}

// The 2-frame raise three times, then the 3-frame one: 0.75 s.
zen::Action* handupOf(const char* name) {
    return zen::Sequence::create({zen::Repeat::create(animate(name, 2), 3), animate(name, 3)});
}

// Lower on the screen draws in front.
int depthOrder(float height, float y) {
    // The y is cut to a whole number first. With a height of 320, y 100.7 gives 220 and y 60 gives
    // 260, so the lower one draws later. Points above the top edge are held at 0.
    return std::max(0, static_cast<int>(height - static_cast<float>(static_cast<int>(y))));
}

// An instant step for use inside a sequence. The point is captured by value because the call runs
// long after this function has returned.
zen::Call* placeAt(zen::Vec2 point) {
    return zen::Call::create(
        std::function<void(zen::Node*)>([point](zen::Node* node) { node->setPosition(point); }));
}

// While the old man raises his hands, smoke and sparks build up where his fire will start; they are
// gone when it does.
void playFireWarning(zen::Node* layer, zen::Vec2 at, zen::Action* handup) {
    // The length is read from the raise itself, so the warning stays in step with it if the frames
    // change. A null or endless action gives 0 seconds and no warning.
    auto* raise = dynamic_cast<zen::FiniteTimeAction*>(handup);
    const float seconds = raise ? raise->getDuration() : 0.0f;
    if (seconds <= 0) return;
    zen::Sprite* ember = zen::Sprite::createWithFrameName("pop/ember_01.png");
    if (!ember) return;
    ember->setPosition(at);
    ember->setScale(1.2f);
    ember->setOpacity(0);
    // Order 1000 lies above the depth orders of the heroes, which stay near the screen height in
    // points.
    layer->addChild(ember, 1000);
    // Runs beside the fade rather than in its sequence, since an endless action would keep the
    // steps after it from ever being reached.
    ember->runAction(zen::RepeatForever::create(animate("pop/ember", 3)));
    // For a raise of 0.75 s the ember is fully opaque after 0.6 s and grows from 1.2 to 1.8 over
    // the whole time, then removes itself.
    ember->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::FadeIn::create(seconds * 0.8f), zen::ScaleTo::create(seconds, 1.8f)}),
         transient::removeSelf()}));
}

}  // namespace

zen::Scene* GameView6::createScene() {
    return sceneWith(GameView6::create());
}

GameView6* GameView6::create() {
    return zen::createAutoreleased<GameView6>();
}

// The containers are made here, before init, so the methods use them without null checks. The
// level data has no such guarantee, hence the fallbacks wherever it is read.
GameView6::GameView6() {
    heroes = zen::ObjectArray<ZIB>::create();
    wallFlames = zen::ObjectArray<zen::Sprite>::create();
    deadThisTick = zen::ObjectArray<ZIB>::create();
    touchRegistry = zen::IntDictionary<ZIB>::create();
}

GameView6::~GameView6() = default;

bool GameView6::init() {
    if (!BaseGame::init()) return false;
    const float W = winSize.width;
    levelData = store()->getLevel6();

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_6.png")) {
        bg->setPosition(W / 2, 248);
        addChild(bg);
    }
    // These four actions are patterns that are kept and never run themselves: playNormal and
    // playHandup run copies, and beginFire reads a raise's length for the warning.
    oldMan1Idle = static_cast<zen::Action*>(animate("o1/o1", 5));
    oldMan1Handup = handupOf("o1f/o1f");
    oldMan2Idle = static_cast<zen::Action*>(animate("o2/o2", 5));
    oldMan2Handup = handupOf("o2f/o2f");
    oldMan1 = spriteOrBlank("o1/o1_01.png");
    oldMan1->setPosition(175.5f, 254);
    addChild(oldMan1);
    oldMan2 = spriteOrBlank("o2/o2_01.png");
    oldMan2->setPosition(298, 254.5f);
    addChild(oldMan2);
    if (zen::Sprite* mask = zen::Sprite::createWithFile("game/gameBg_6Mask.png")) {
        mask->setAnchorPoint(zen::Vec2());
        mask->setPosition(0, 0);
        addChild(mask);
    }

    firstHero = ZIB::createZib(1);
    if (firstHero) {
        firstHero->setPosition(kFirstHeroAt);
        addChild(firstHero);
    }

    // The fallback of 2 is repeated in checkCollision, updateLabel and getGoalNumber; the four
    // must agree, or the label would promise a different limit from the one that ends the round.
    const int keep = levelData ? levelData->getHeroKeepCount() : 2;
    if (zen::Sprite* icon = zen::Sprite::createWithFrameName("gameui/icon_zib.png")) {
        icon->setPosition(25, 245);
        addChild(icon, 10);
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", levelData ? levelData->getHeroCount() : 0, keep);
        heroesLabel = zen::Label::create(text, "fonts/hylxtj.ttf", 25);
        heroesLabel->setColor(zen::Color3(255, 0, 0));
        // Half the icon, half the label and a gap of 10 are added to the icon's centre. An icon 30
        // wide and a label 40 wide give 25 + 15 + 20 + 10 = 70.
        heroesLabel->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 +
                                     heroesLabel->getContentSize().width / 2 + 10,
                                 icon->getPositionY());
        addChild(heroesLabel, 10);
        markNumber(heroesLabel);
        // "8/2" is no fraction: the heroes alive, and how many must live.
        goal::addCaption(this, heroesLabel, store()->isZH() ? "存活 / 至少" : "alive / keep", 8.0f);
    }

    centerFlame = spriteOrBlank("fire/fire_01.png");
    // Goes on for the whole round, even while the flame is hidden, so fireCenter has only to show
    // the flame and move it.
    zen::Action* burning = zen::RepeatForever::create(animate("fire/fire", 8));
    burning->setTag(TAG_FLAME_ANIM);
    centerFlame->runAction(burning);
    // Anchored at its foot: the position is where the flame stands on the floor, and
    // checkCollision builds the flame's box upwards from there.
    centerFlame->setAnchorPoint(zen::Vec2(0.5f, 0));
    centerFlame->setPosition(240, 170);
    centerFlame->setVisible(false);
    addChild(centerFlame, 0, CENTER_FIRE_TAG);

    // One pattern for the whole wall. Each flame runs its own copy, because an action drives a
    // single target.
    flameWallAnim = zen::Repeat::create(animate("fire/fire", 8), 5);
    leftWallBase = zen::Vec2(70, 162);
    rightWallBase = zen::Vec2((W - 70) + 10, 162);
    for (int i = 0; i < WALL_FLAMES; ++i) {
        zen::Sprite* flame = StripFlame::create("fire/fire_01.png");
        flame->setAnchorPoint(zen::Vec2(0.5f, 0));
        flame->setVisible(false);
        addChild(flame);
        wallFlames->add(flame);
    }
    // The clock wins this game when it runs out, so this is the time the player has to hold out.
    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 60);
    return true;
}

// The fire timer starts together with the split, not after it. With the fallbacks of 8 heroes and
// 10 s, the crowd needs 1.05 s of blinking, 7 x 0.27 s of splits and a last move of 0.4 s, about
// 3.3 s, and is ready well before the first fire.
void GameView6::onStartPlay() {
    schedule(ZEN_TIMER(GameView6::beginFire), levelData ? levelData->getFireInterval() : 10.0f);
    playOld1Normal();
    playOld2Normal();
    fission();
}

void GameView6::armSongMoments() {
    addSongMoment(WUDI_TIME, [this] { wudi(0); });
}

// Three blinks of 0.35 s, then the first call of dofission. With no first hero the crowd never
// forms and started stays false, so touches and hit tests stay off.
void GameView6::fission() {
    if (!firstHero) return;
    zen::FiniteTimeAction* blink =
        zen::Sequence::create({zen::FadeOut::create(0.15f), zen::FadeIn::create(0.2f)});
    firstHero->runAction(
        zen::Sequence::create({zen::Repeat::create(blink, 3), zen::Call::create([this] { dofission(); })}));
}

// Adds one hero per call and has the first hero's pulse call it again, until the level's number is
// reached. The last hero's move then leads to startZib.
void GameView6::dofission() {
    const float H = winSize.height;
    ZIB* zib = ZIB::createZib(3);
    if (!zib || !firstHero) return;
    zib->setPosition(firstHero->getPosition());
    heroes->add(zib);
    // Counted after the hero was added, so n is 1 for the first one.
    const int n = static_cast<int>(heroes->count());
    zen::Vec2 offset;
    // The first six spread sideways in pairs: n 1 and 2 go to -40 and +40, 3 and 4 to -80 and +80,
    // 5 and 6 to -120 and +120. Later ones leave up and down: 7 goes to -15, 8 to +15, 9 to -30.
    // Odd numbers take the minus side.
    if (n <= 6) {
        const float step = 40.0f * static_cast<float>((n - 1) / 2 + 1);
        offset.x = n % 2 == 0 ? step : -step;
    } else {
        const float step = 15.0f * static_cast<float>((n - 7) / 2 + 1);
        offset.y = n % 2 == 0 ? step : -step;
    }
    // The offset stands in for the height here, which is enough to sort the crowd: n 7 at -15
    // lands in front of the row, n 8 at +15 behind it. Once the game is live, checkCollision sets
    // the order from the real positions.
    addChild(zib, depthOrder(H, offset.y));
    zib->setOpacity(0);
    zen::FiniteTimeAction* moveOut =
        zen::Spawn::create({zen::MoveBy::create(kFissionMove, offset), zen::FadeIn::create(kFissionMove)});
    const int count = levelData ? levelData->getHeroCount() : 8;
    if (n < count) {
        zib->runAction(moveOut);
        // The pulse lasts 0.12 + 0.15 = 0.27 s and paces the splits; the new hero's own move does
        // not delay the next one.
        firstHero->runAction(zen::Sequence::create(
            {zen::Spawn::create({zen::FadeOut::create(0.12f), zen::ScaleTo::create(0.12f, 1.01f)}),
             zen::Spawn::create({zen::FadeIn::create(0.15f), zen::ScaleTo::create(0.15f, 1.0f)}),
             zen::Call::create([this] { dofission(); })}));
        return;
    }
    // Only hidden, not removed. It was never put into heroes, so it is not counted, burnt or
    // picked up.
    firstHero->setVisible(false);
    zib->runAction(zen::Sequence::create({moveOut, zen::Call::create([this] { startZib(); })}));
}

// Opens the live part of the round: started lets the touch handlers through, and deaths can happen
// only from here on, since checkCollision is not scheduled earlier.
void GameView6::startZib() {
    for (ZIB* zib : *heroes) zib->start();
    started = true;
    schedule(ZEN_TIMER(GameView6::checkUpdate), 3.0f);
    schedule(ZEN_TIMER(GameView6::checkCollision), 0.02f);
}

// Stopping all actions also drops a raise that is still under way, together with the fire waiting
// at its end. Call this only when that man's fire is over or not wanted.
void GameView6::playNormal(zen::Sprite* oldMan, zen::Action* idle, float pause) {
    oldMan->stopAllActions();
    if (!idle) return;
    oldMan->runAction(zen::RepeatForever::create(zen::Sequence::create(
        {static_cast<zen::FiniteTimeAction*>(idle->copy()), zen::Delay::create(pause)})));
}

void GameView6::playOld1Normal() {
    playNormal(oldMan1, oldMan1Idle, 5.0f);
}

void GameView6::playOld2Normal() {
    playNormal(oldMan2, oldMan2Idle, 3.5f);
}

// After the raise the old man holds his last frame; the idle loop comes back when the fire's end
// handler calls playNormal. The callback, if any, runs once the raise is complete.
void GameView6::playHandup(zen::Sprite* oldMan, zen::Action* handup, zen::FiniteTimeAction* callback) {
    oldMan->stopAllActions();
    if (!handup) return;
    auto* raise = static_cast<zen::FiniteTimeAction*>(handup->copy());
    oldMan->runAction(callback ? static_cast<zen::Action*>(zen::Sequence::create({raise, callback}))
                               : static_cast<zen::Action*>(raise));
}

void GameView6::playOld1Handup(zen::FiniteTimeAction* callback) {
    playHandup(oldMan1, oldMan1Handup, callback);
}

void GameView6::playOld2Handup(zen::FiniteTimeAction* callback) {
    playHandup(oldMan2, oldMan2Handup, callback);
}

void GameView6::beginFire(float) {
    const int r = Utils::getRand(0, 35);
    // The kind is captured by value, as the call runs at the end of the raise. That delay is the
    // player's warning time.
    const auto fireOf = [this](int kind) {
        return zen::Call::create(
            std::function<void(zen::Node*)>([this, kind](zen::Node* node) { doFire(node, kind); }));
    };
    // Thirteen draws, 0 to 12, light the left wall; nine, 13 to 21, the centre; higher ones the
    // right wall.
    if (r <= 12) {
        playOld1Handup(fireOf(C_FIRE_LEFT));
        playFireWarning(this, leftWallBase, oldMan1Handup);
    } else if (r <= 21) {
        playOld1Handup(fireOf(C_FIRE_CENTER));
        // Both men raise their hands for the centre fire, but only the first carries the callback,
        // or the fire would be started twice.
        playOld2Handup(nullptr);
        playFireWarning(this, zen::Vec2(240, 179), oldMan1Handup);
    } else {
        playOld2Handup(fireOf(C_FIRE_RIGHT));
        playFireWarning(this, rightWallBase, oldMan2Handup);
    }
}

void GameView6::doFire(zen::Node*, int kind) {
    fire(kind);
}

// Sets fireKind, which checkCollision reads to decide who burns. A wall's whole strip is deadly
// from this moment, before all its flames are showing. A value outside C_FIRE leaves fireKind at
// 0, so nobody burns.
void GameView6::fire(int kind) {
    fireKind = 0;
    if (kind == C_FIRE_LEFT || kind == C_FIRE_RIGHT) {
        fireKind = kind;
        fireLeft(kind == C_FIRE_LEFT);
    } else if (kind == C_FIRE_CENTER) {
        fireKind = kind;
        fireCenter();
    }
}

void GameView6::fireLeft(bool left) {
    const zen::Vec2 base = left ? leftWallBase : rightWallBase;
    const float step = left ? -10.0f : 10.0f;
    for (int i = 0; i < WALL_FLAMES; ++i) {
        zen::Sprite* flame = wallFlames->at(static_cast<size_t>(i));
        const float fi = static_cast<float>(i);
        // Both walls share the same four flames. A run still going has to end here, or its
        // onFireLeftDone would hide the new wall too early.
        flame->stopAllActions();
        // The cast holds because init fills wallFlames with StripFlame objects only. The strip
        // uses the same WALL_STRIP as isInLeft and isInRight; on a screen 480 wide the right one
        // spans 400 to 480.
        static_cast<StripFlame*>(flame)->setStrip(
            left ? zen::Rect(0, 0, WALL_STRIP, winSize.height)
                 : zen::Rect(winSize.width - WALL_STRIP, 0, WALL_STRIP, winSize.height));
        // The flames step down and outwards. On the left they stand at (70, 162), (60, 117), (50,
        // 72) and (40, 27); on a screen 480 wide the right wall runs from (420, 162) to (450, 27).
        flame->setPosition(base.x + fi * step, base.y - 45 * fi);
        flame->setScaleX(0.5f);
        flame->setScaleY(0.2f);
        // Each flame starts 0.12 s after the one above it, so the last lights up at 0.36 s and the
        // wall seems to run downwards.
        flame->runAction(zen::Sequence::create(
            {zen::Delay::create(0.12f * fi), zen::Show::create(),
             zen::Spawn::create({zen::ScaleTo::create(0.15f, 1.0f), zen::FadeIn::create(0.1f)}),
             static_cast<zen::FiniteTimeAction*>(flameWallAnim->copy()),
             zen::Call::create([this] { onFireLeftDone(); })}));
    }
}

// Called by each flame in turn, 0.12 s apart. The first call hides the whole wall and ends the
// fire; with fireKind then 0, the later ones find no old man to send back to idle.
void GameView6::onFireLeftDone() {
    for (zen::Sprite* flame : *wallFlames) flame->setVisible(false);
    if (fireKind == C_FIRE_LEFT)
        playOld1Normal();
    else if (fireKind == C_FIRE_RIGHT)
        playOld2Normal();
    fireKind = 0;
}

// The cubic Bezier formula, whose four weights add up to 1. At t 0.5 they are 1/8, 3/8, 3/8 and
// 1/8, which gives x 30 + 202.5 - 22.5 + 30 = 240 and y 93, the middle of the screen's path.
zen::Vec2 GameView6::sweepDownAt(float t) {
    const float u = 1 - t;
    const float weights[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
    zen::Vec2 point;
    for (int i = 0; i < 4; ++i) point = point + zen::Vec2(SWEEP_X[i], SWEEP_DOWN_Y[i]) * weights[i];
    return point;
}

// One fire is two legs, there and back, so it burns for twice the flight time.
void GameView6::fireCenter() {
    const float seconds = levelData ? levelData->getFireFlightTime() : 3.0f;
    const float* x = SWEEP_X;
    const float* y = SWEEP_DOWN_Y;
    const zen::Vec2 top(x[0], y[0]), bottom(x[3], y[3]);
    zen::FiniteTimeAction* down =
        zen::CubicBezierTo::create(seconds, zen::Vec2(x[1], y[1]), zen::Vec2(x[2], y[2]), bottom);
    // Swapping only the heights makes this leg swing right first as well, through the controls
    // (540, 57) and (-60, 129). It is not the way down played backwards.
    zen::FiniteTimeAction* up =
        zen::CubicBezierTo::create(seconds, zen::Vec2(x[1], y[2]), zen::Vec2(x[2], y[1]), top);
    // Draws 0 and 1 start at the top, 2 at the bottom.
    const bool fromTop = Utils::getRand(0, 2) < 2;
    centerFlame->stopActionByTag(TAG_FLAME_PATH);
    centerFlame->setPosition(fromTop ? top : bottom);
    centerFlame->setVisible(true);
    // The placing step between the legs puts the flame exactly on the turning point, so the second
    // curve starts from its intended end.
    zen::Action* path =
        zen::Sequence::create({fromTop ? down : up, placeAt(fromTop ? bottom : top), fromTop ? up : down,
                               zen::Call::create([this] { onFireCenterDone(); })});
    path->setTag(TAG_FLAME_PATH);
    centerFlame->runAction(path);
}

void GameView6::onFireCenterDone() {
    centerFlame->setVisible(false);
    playOld1Normal();
    playOld2Normal();
    fireKind = 0;
}

// Two above a hero at the same height. With a height of 320 and the flame at y 93 it gets 229
// against the hero's 227, while a hero at y 90 gets 230 and stays in front.
void GameView6::reorderFire() {
    reorderChild(centerFlame,
                 static_cast<int>(winSize.height -
                                  static_cast<float>(static_cast<int>(centerFlame->getPositionY())) + 2));
}

bool GameView6::isInLeft(zen::Vec2 p) const {
    return p.x < WALL_STRIP;
}

bool GameView6::isInRight(zen::Vec2 p) const {
    return p.x > winSize.width - WALL_STRIP;
}

bool GameView6::isOutWater(zen::Vec2 p) const {
    return !ZIB::isOnFloor(p, winSize.width);
}

// Marks the held heroes, sorts by depth, gathers the burnt, removes them and then checks for a
// loss. The lifted marks are rebuilt from touchRegistry on each tick, so letting go of a hero
// needs no clearing there.
void GameView6::checkCollision(float) {
    if (isOver()) return;
    for (ZIB* zib : *heroes) zib->setLifted(false);
    for (int id : touchRegistry->keys())
        if (ZIB* held = touchRegistry->get(id)) held->setLifted(true);
    if (fireKind == C_FIRE_CENTER) reorderFire();
    const float H = winSize.height;
    zen::Rect flameBox;
    if (fireKind == C_FIRE_CENTER) {
        const zen::Size fs = centerFlame->getContentSize();
        const zen::Vec2 at = centerFlame->getPosition();
        // Only the foot of the flame burns: half its width and the lowest eighth of its height. A
        // frame of 80 x 160 at (240, 93) covers x 220 to 260 and y 93 to 113.
        flameBox = zen::Rect(at.x - fs.width / 4, at.y, fs.width / 2, fs.height / 8);
    }
    for (ZIB* zib : *heroes) {
        const zen::Vec2 at = zib->getPosition();
        const int z = depthOrder(H, at.y);
        // Comes before the invincible are skipped, so that they are still sorted by depth.
        if (zib->getZOrder() != z) reorderChild(zib, z);
        if (zib->isUnAttackable() || zib->isDead()) continue;
        bool burnt = false;
        if (fireKind == C_FIRE_LEFT) {
            burnt = isInLeft(at);
        } else if (fireKind == C_FIRE_RIGHT) {
            burnt = isInRight(at);
        } else if (fireKind == C_FIRE_CENTER) {
            const zen::Size hs = zib->getContentSize();
            const float hw = hs.width * zib->getScaleX(), hh = hs.height * zib->getScaleY();
            // The hero's box is likewise the lowest eighth, at his current scale: his feet must
            // meet the flame's foot, and overlap higher up does no harm.
            burnt = flameBox.intersects(zen::Rect(at.x - hw / 2, at.y, hw, hh / 8));
        }
        // Gathered first and removed after the loop, because taking a hero out of heroes here
        // would disturb the walk through it.
        if (burnt) deadThisTick->add(zib);
    }
    if (!deadThisTick->empty()) {
        for (ZIB* zib : *deadThisTick) {
            zib->playZibHit();
            playMissFeedback(zib->getPosition(), heroesLabel, "-1", SOUND_BURN);
            // A finger on a burnt hero holds nothing any more.
            for (int id : touchRegistry->keys())
                if (touchRegistry->get(id) == zib) touchRegistry->remove(id);
            heroes->remove(zib);
        }
        deadThisTick->removeAll();
        // Must be set before updateLabel, which otherwise still shows the level's planned number.
        anyDied = true;
        updateLabel();
    }
    const int keep = levelData ? levelData->getHeroKeepCount() : 2;
    // With 2 to keep, two living heroes play on and one loses. The isOver check at the top keeps a
    // finished round from ending again.
    if (static_cast<int>(heroes->count()) < keep) onGameOver();
}

bool GameView6::onTouch(ZIB* zib, zen::Touch* touch) const {
    const zen::Vec2 local = zib->convertToNodeSpace(touch->getLocation());
    const zen::Size size = zib->getContentSize();
    return zen::Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool GameView6::onTouchCoin(zen::Sprite* coinSprite, zen::Touch* touch) const {
    // Measured from the coin's anchor, so the box is centred on 0; onTouch measures from the
    // hero's corner and starts its box there.
    const zen::Vec2 local = coinSprite->convertToNodeSpaceAR(touch->getLocation());
    const zen::Size size = coinSprite->getContentSize();
    return zen::Rect(-size.width / 2, -size.height / 2, size.width, size.height).containsPoint(local);
}

ZIB* GameView6::getHeldZib(int touchId) const {
    return touchRegistry->get(touchId);
}

// Heroes already held are passed over, so a second finger on a pile takes the next one. The
// highest drawing order wins, and on a tie the one created earlier.
ZIB* GameView6::heroUnder(zen::Touch* touch) const {
    ZIB* front = nullptr;
    for (ZIB* zib : *heroes) {
        if (zib->isDead() || !onTouch(zib, touch)) continue;
        bool held = false;
        for (int id : touchRegistry->keys()) held = held || touchRegistry->get(id) == zib;
        if (held) continue;
        if (!front || zib->getZOrder() > front->getZOrder()) front = zib;
    }
    return front;
}

void GameView6::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (!started || paused || !isPlaying()) return;
    for (zen::Touch* touch : touches) {
        // The coin is tested before the heroes, so a coin lying over a hero takes the touch.
        // playCoinHit sets coinPicked at once, which stops another finger of the same batch from
        // being paid again.
        if (coin && !coinPicked && onTouchCoin(coin, touch)) {
            coinTouches.insert(touch->getId());
            playCoinHit();
            addCoinCount(coin);
            continue;
        }
        if (touchRegistry->get(touch->getId())) continue;
        if (ZIB* zib = heroUnder(touch)) {
            touchRegistry->set(touch->getId(), zib);
            zib->stopAtPoint(touch->getLocation());
        }
    }
}

void GameView6::onTouchesMoved(const std::vector<zen::Touch*>& touches) {
    if (!started || paused || !isPlaying()) return;
    for (zen::Touch* touch : touches) {
        ZIB* zib = touchRegistry->get(touch->getId());
        if (!zib || zib->isDead()) continue;
        // The hero moves by the finger's step instead of jumping to it, which keeps the grip where
        // it was. A step that leaves the floor is dropped whole, and the hero waits where he is.
        const zen::Vec2 to = zib->getPosition() + (touch->getLocation() - touch->getPreviousLocation());
        if (!isOutWater(to)) zib->setPosition(to);
    }
}

void GameView6::releaseTouch(zen::Touch* touch) {
    // The coin mark belongs to the finger that took the coin; other fingers lift as usual.
    if (coinTouches.erase(touch->getId()) > 0) return;
    // Holds the hero while his registry entry goes, since he is still needed for startFromPoint.
    zen::Retained<ZIB> zib(touchRegistry->get(touch->getId()));
    if (!zib) return;
    touchRegistry->remove(touch->getId());
    zib->startFromPoint(touch->getLocation());
}

void GameView6::onTouchesEnded(const std::vector<zen::Touch*>& touches) {
    if (!started || paused || !isPlaying()) return;
    for (zen::Touch* touch : touches) releaseTouch(touch);
}

void GameView6::onTouchesCancelled(const std::vector<zen::Touch*>& touches) {
    BaseGame::onTouchesCancelled(touches);
    // Unlike onTouchesEnded this does not stop for a pause, so a touch cancelled during one still
    // gives up its hero.
    if (!started || !isPlaying()) return;
    for (zen::Touch* touch : touches) releaseTouch(touch);
}

void GameView6::checkUpdate(float) {
    generateCoin();
}

// One coin at a time. Draws 0 to 14 place one, about 15 in 100 at each check.
void GameView6::generateCoin() {
    if (coin) return;
    if (Utils::getRand(0, 99) > 14) return;
    const float W = winSize.width, H = winSize.height;
    coin = zen::Sprite::createWithFrameName("gold/gold_01.png");
    if (!coin) return;
    // The margin of 80 equals WALL_STRIP, so coins lie outside the strips where the walls burn.
    const float x = static_cast<float>(Utils::getRand(80, static_cast<int>(W - 80)));
    const float y = static_cast<float>(Utils::getRand(60, static_cast<int>(H * 0.5f)));
    coin->setPosition(x, y);
    addChild(coin, depthOrder(H, y));
    coinPicked = false;
    playCoinNormal();
}

void GameView6::playCoinNormal() {
    if (!coin) return;
    coin->runAction(zen::RepeatForever::create(animate("gold/gold", 4)));
    // An untouched coin lasts 7 s: 5 at rest and 2 blinking.
    coin->runAction(zen::Sequence::create({zen::Delay::create(5.0f), zen::Blink::create(2.0f, 3),
                                           zen::Call::create([this] { doRemoveCoin(); })}));
}

void GameView6::playCoinHit() {
    if (!coin) return;
    coinPicked = true;
    // Ends the timed removal along with the spin. The blink may have been caught in its hidden
    // half, so the coin is shown again before the pick-up effect.
    coin->stopAllActions();
    coin->setVisible(true);
    coin->runAction(
        zen::Sequence::create({animate("goldef/gold_ef", 2), zen::Call::create([this] { doRemoveCoin(); })}));
}

void GameView6::doRemoveCoin() {
    if (!coin) return;
    zen::Sprite* gone = coin;
    // Cleared before the sprite goes: coin is a plain pointer, and generateCoin takes null to mean
    // that a new one may appear.
    coin = nullptr;
    coinPicked = false;
    // The action that calls this runs on the coin: it stays alive until the frame ends.
    gone->retain();
    gone->autorelease();
    gone->removeFromParent(true);
}

void GameView6::updateLabel() {
    if (!heroesLabel) return;
    // Until the first death the planned number is shown, so the label does not count up while the
    // crowd is still forming.
    const int count =
        anyDied ? static_cast<int>(heroes->count()) : (levelData ? levelData->getHeroCount() : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", count, levelData ? levelData->getHeroKeepCount() : 2);
    heroesLabel->setString(text);
}

// Reaches the heroes alive at this moment. Both the song moment and the Zorvant skill come through
// here, and the time argument is not used.
void GameView6::wudi(float) {
    for (ZIB* zib : *heroes) zib->dowudi();
}

void GameView6::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) wudi(0);
}

void GameView6::onGameWin() {
    endRound(true);
}

void GameView6::onGameOver() {
    endRound(false);
}

void GameView6::onRoundEnd(bool) {
    // A hero under a finger at the end walks on; the fingers change nothing any more.
    for (int id : touchRegistry->keys())
        if (ZIB* zib = touchRegistry->get(id)) zib->start();
    touchRegistry->removeAll();
    coinTouches.clear();
}

// Stage level 3 with 4 heroes alive gives 300 + 800 = 1100. The time used does not count.
int GameView6::computeScore(int) {
    return 100 * store()->getChristmasPointLevel() + 200 * static_cast<int>(heroes->count());
}

int GameView6::getGoalNumber() const {
    return levelData ? levelData->getHeroKeepCount() : 2;
}
