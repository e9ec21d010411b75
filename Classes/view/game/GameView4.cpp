// Game 4: the bath, the risers and their holes, the hand's throws, coins and the combo window.
#include "view/game/GameView4.h"

#include <cstdio>

#include "common/CountDown.h"
#include "common/CutSprite.h"
#include "common/Singleton.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData4.h"
#include "view/data/MagicInfo.h"

namespace {

// clang-format off
const zen::Vec2 kRipplePoints[GameView4::RIPPLE_COUNT] = {
    {314, 99}, {108, 79}, {155, 153}, {199, 108}, {275, 154}, {338, 177},
    {138, 177}, {350, 127}, {349, 82}, {240, 171}, {235, 132}, {216, 67},
};
// clang-format on
const zen::Vec2 kRiserHome(240, 122);
// Seconds from the hand to the touched point. throwChick refuses a new throw while an item is in
// the list, so a miss holds up the next throw for this long.
const float kFlyTime = 0.4f;
// Seconds a hole ripples before its riser shows. The player gets this warning, and the short
// ripple of playWave (9 frames at 6 a second, 1.5 s) runs out within it.
const float kRiseDelay = 1.8f;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

// Falls back to an empty sprite when the frame is missing, so zib, coin and child are never null
// and the rest of the class uses them without checks.
CutSprite* riserOrBlank(const char* frame) {
    CutSprite* sprite = CutSprite::cutSpriteWithSpriteFrameName(frame);
    if (!sprite) {
        sprite = new CutSprite();
        sprite->init();
        sprite->autorelease();
    }
    return sprite;
}

zen::IntervalAction* animate(const char* name, int frames, float fps = 12.0f) {
    return Utils::getAnimate(name, frames, fps, 1);
}

// A prepared action is kept as a template and copied for each run. The cast is unchecked, so pass
// only actions that end, as a Sequence or Repeat needs; the endless comboEffectAnim is copied
// directly instead.
zen::FiniteTimeAction* copyOf(zen::Action* prepared) {
    return static_cast<zen::FiniteTimeAction*>(prepared->copy());
}

}  // namespace

zen::Scene* GameView4::createScene() {
    return sceneWith(GameView4::create());
}

GameView4* GameView4::create() {
    return zen::createAutoreleased<GameView4>();
}

GameView4::GameView4() {
    items = zen::ObjectArray<zen::Sprite>::create();
}

GameView4::~GameView4() = default;

bool GameView4::init() {
    if (!BaseGame::init()) return false;
    levelData = store()->getLevel4();
    // Without level data the members keep their defaults, and the clock further down gets 100.
    if (levelData) {
        hitsToPass = levelData->getPassHitNum();
        riseTime = levelData->getOutSpeed();
        waves = levelData->getWavesTotal();
    }

    initBath();

    zib = riserOrBlank("zibOut/zib_out_01.png");
    zib->setPosition(kRiserHome);
    zib->setVisible(false);
    addChild(zib, 0);
    // A child of zib, so it moves with him, yet it runs its own actions: the stopAllActions calls
    // on zib do not cut the combo window short.
    comboEffect = throwfx::spriteOrBlank("zibef/zib_ef_01.png");
    const zen::Size zibSize = zib->getContentSize();
    comboEffect->setPosition(zibSize.width / 2, zibSize.height * 6 / 7);
    comboEffectAnim = static_cast<zen::Action*>(zen::RepeatForever::create(animate("zibef/zib_ef", 3)));
    comboEffect->runAction(comboEffectAnim->copy());
    comboEffect->setVisible(false);
    zib->addChild(comboEffect);

    coin = riserOrBlank("gold/gold_01.png");
    coin->setPosition(kRiserHome);
    coin->runAction(zen::RepeatForever::create(animate("gold/gold", 4)));
    // No coin has risen yet: one left showing would be picked through its empty hole.
    coin->setVisible(false);
    addChild(coin, 0);

    child = riserOrBlank("childOut/child_out_01.png");
    child->setPosition(kRiserHome);
    child->setVisible(false);
    addChild(child, 0);

    zibHitAnim = static_cast<zen::Action*>(animate("zibHit/zib3_hit", 2));
    childHitAnim = static_cast<zen::Action*>(animate("childHit/child_hit", 5));
    initHand();

    zen::Sprite* icon = throwfx::spriteOrBlank("gameui/icon_child.png");
    icon->setPosition(25, 245);
    addChild(icon, 10);
    // The text only gives the label a typical width for the placement below; updateLabel then
    // writes the real numbers.
    hitsLabel = zen::Label::create("10/10", "fonts/hylxtj.ttf", 25);
    hitsLabel->setColor(zen::Color3(255, 0, 0));
    hitsLabel->setPosition(
        icon->getPositionX() + icon->getContentSize().width / 2 + hitsLabel->getContentSize().width / 2 + 10,
        icon->getPositionY());
    addChild(hitsLabel, 10);
    markNumber(hitsLabel);
    updateLabel();

    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 100);
    return true;
}

void GameView4::initBath() {
    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_4.png")) {
        bg->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(bg, -2);
    }
    if (zen::Sprite* water = zen::Sprite::createWithFile("game/water.png")) {
        water->setAnchorPoint(zen::Vec2(0, 0));
        water->setPosition(0, -14);
        addChild(water, -2);
    }
    watcher = throwfx::spriteOrBlank("watcher/watcher_01.png");
    watcher->setPosition(297, 234);
    addChild(watcher, -2);
    playFrogNormal();

    for (const zen::Vec2& at : kRipplePoints) {
        zen::Sprite* ripple = zen::Sprite::createWithFrameName("water/water_01.png");
        if (!ripple) continue;
        ripple->setPosition(at);
        addChild(ripple, -2);
        // Each ripple keeps its own pace, so they do not beat together.
        zen::Animation* frames = zen::Animation::create(1.0f / static_cast<float>(12 - Utils::getRand(0, 3)));
        for (int i = 1; i <= 3; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "water/water_%02d.png", i);
            frames->addFrameWithName(name);
        }
        ripple->runAction(zen::RepeatForever::create(zen::FrameAnimation::create(frames)));
    }
}

void GameView4::initHand() {
    hand.build(this, curMagic, isChick(), winSize.width);
}

void GameView4::onExit() {
    // Drops the prepared actions when the scene leaves. Anything that copies them, such as
    // playChildHit or openCombo, must not run after this.
    for (zen::Retained<zen::Action>* action : {&zibHitAnim, &comboEffectAnim, &childHitAnim}) action->reset();
    BaseGame::onExit();
}

void GameView4::onStartPlay() {
    // Fifty checks a second, about 20 over one 0.4 s flight, so an item can hit a riser on its way
    // and not just at the touched point.
    schedule(ZEN_TIMER(GameView4::checkCollision), 0.02f);
    schedule(ZEN_TIMER(GameView4::generatePoint), 5.0f);
    // The timer first fires after 5 s, so the first wave is started by hand.
    generatePoint(0);
}

void GameView4::armSongMoments() {
    addSongMoment(DOUBLE_TIME, [this] { doDoubleTime(); });
}

// Every touch in the water asks for a throw, but with several fingers down the first one fills the
// list and throwChick ignores the others.
void GameView4::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (paused || !isPlaying()) return;
    for (zen::Touch* touch : touches) {
        const zen::Vec2 t = touch->getLocation();
        if (!isOutWater(t)) throwChick(t);
    }
}

// The water is a trapezium that widens towards the viewer. At y = 231, k is 0 and x may run from
// 70 to width - 70; at y = 85, k is about 69.5, so nearly the full width counts.
bool GameView4::isOutWater(zen::Vec2 p) const {
    if (p.y < 85 || p.y > 231) return true;
    const float k = 70 * (231 - p.y) / 147;
    return p.x < 70 - k || p.x > (winSize.width - 70) + k;
}

void GameView4::throwChick(zen::Vec2 t) {
    // One item in the air at a time; onLanding has to take it out of the list before the next
    // throw is possible.
    if (items->count() > 0) return;
    updateLabel();
    const zen::Vec2 s = hand.getThrowPoint();
    zen::Sprite* item = throwfx::launchItem(this, curMagic, isChick(), s);
    items->add(item);
    hand.playThrow();
    playThrowFeedback();
    // The first control point lies straight above the hand, the other two on the target, so the
    // item climbs and then eases in. It shrinks with distance: to about 0.82 at y = 85 and 0.52 at
    // y = 231.
    item->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::CubicBezierTo::create(kFlyTime, zen::Vec2(s.x, s.y + t.y), t, t),
                             zen::ScaleTo::create(kFlyTime, (480 - t.y) / 480)}),
         zen::Call::create([this](zen::Node* node) {
             // The end of a flight that hit nothing: it lands in the water / on the stage.
             playMissFeedback(node->getPosition());
             onLanding(node);
         })}));
}

// Tests the middle three quarters of the item's scaled size against the part of the riser that
// stands above its cut point.
bool GameView4::checkCollisions(zen::Sprite* item, CutSprite* target) {
    const zen::Size is = item->getContentSize();
    const float sw = is.width * item->getScaleX(), sh = is.height * item->getScaleY();
    const zen::Rect itemBox(item->getPositionX() - sw * 3 / 8, item->getPositionY() - sh * 3 / 8, sw * 3 / 4,
                            sh * 3 / 4);
    const zen::Size ts = target->getContentSize();
    const zen::Vec2 cut = target->getCutPoint();
    // The riser's position is its bottom edge. With a height of 80 and a position 30 below the
    // cut, 50 points are out; a riser waiting in its hole gives -1 and cannot be hit.
    const float risen = ts.height - (cut.y - target->getPositionY());
    if (risen <= 0) return false;
    return itemBox.intersects(zen::Rect(cut.x - ts.width / 2, cut.y, ts.width, risen));
}

// Tests coin, then zib, then child, and an item meets at most one of them per tick. The visible
// flag keeps risers that still wait in their holes out of play.
void GameView4::checkCollision(float) {
    // Landings change the list; walk a snapshot.
    std::vector<zen::Sprite*> flying(items->begin(), items->end());
    for (zen::Sprite* item : flying) {
        // The item is not landed here: it flies on and may still hit zib or child on a later tick.
        // coinPicked stops the same coin from counting again while its effect plays.
        if (coin->isVisible() && !coinPicked && checkCollisions(item, coin)) {
            playCoinHit();
            addCoinCount(coin);
            continue;
        }
        if (zib->isVisible() && zibHittable && checkCollisions(item, zib)) {
            // During the combo zib just swallows the item: no hit is counted, no time is lost and
            // he stays hittable.
            const bool hurt = !combo;
            playMissFeedback(item->getPosition());
            if (hurt) {
                playZibHit();
                ++zibHits;
            }
            onLanding(item);
            if (hurt && countDown && levelData) countDown->reduceTime(levelData->getZibReduceTime());
            continue;
        }
        if (child->isVisible() && childHittable && checkCollisions(item, child)) {
            playChildHit();
            const int attack = curMagic ? curMagic->attack : 1;
            // Without a magic the attack is 1, and the combo doubles it. With 9 of 10 hits, a
            // combo hit makes 11, which is cut back to 10 so that the label never passes the goal.
            hits += combo ? 2 * attack : attack;
            playHitFeedback(item->getPosition(), hitsLabel, combo ? 2 * attack : attack);
            const bool passed = hits >= hitsToPass;
            if (passed) hits = hitsToPass;
            updateLabel();
            // The winning item is spent before the round closes.
            onLanding(item);
            if (passed) onGameWin();
        }
    }
}

void GameView4::onLanding(zen::Node* item) {
    throwfx::landItem(this, items, item);
}

void GameView4::updateLabel() {
    // Room for the worst case: two ints of 11 characters, the slash and the terminator make 24.
    char text[24];
    std::snprintf(text, sizeof text, "%02d/%02d", hits, hitsToPass);
    hitsLabel->setString(text);
}

// Draws a hole inside a trapezium like that of isOutWater, but smaller, so holes stay within reach
// of a throw. At y = 210, x runs from 140 to 340; at y = 111, k is 59.4 and x runs from 80 to 399.
// A limit with y = 0 means no limit; its x is not used.
zen::Vec2 GameView4::computePoint(zen::Vec2 limit) {
    const int y = Utils::getRand(111, limit.y == 0 ? 210 : static_cast<int>(limit.y));
    const float k = 60.0f * static_cast<float>(210 - y) / 100;
    const int x = Utils::getRand(static_cast<int>(140 - k), static_cast<int>(k + 340));
    return zen::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// Keeps the farthest of up to AWAY_TRIES draws and stops early once one is AWAY_DISTANCE off. The
// distance is a goal, not a guarantee: after the last try the best draw is taken even if it is
// nearer.
zen::Vec2 GameView4::generatePointAwayFrom(zen::Vec2 p) {
    zen::Vec2 best = computePoint(zen::Vec2());
    for (int i = 1; i < AWAY_TRIES && best.distance(p) < AWAY_DISTANCE; ++i) {
        const zen::Vec2 drawn = computePoint(zen::Vec2());
        if (drawn.distance(p) > best.distance(p)) best = drawn;
    }
    return best;
}

// One wave: zib or child, perhaps the other one and a coin, then empty ripples as decoys. `count`
// tracks the holes in use.
void GameView4::generatePoint(float) {
    zen::Vec2 p = computePoint(zen::Vec2());
    const int level = levelData ? levelData->getLevel() : 1;
    // Zib leads more often at higher levels: at level 1 a draw of 85 or more picks him, at level 5
    // a draw of 65 is enough.
    const bool zibFirst = Utils::getRand(0, 99) > 89 - 5 * level;
    if (zibFirst)
        generateZib(p);
    else
        generateChild(p);

    int count = 1;
    const int s = Utils::getRand(0, 99);
    if (level <= 3) {
        // Up to level 3 one draw decides, so the second riser and the coin exclude each other. At
        // level 3, 0 to 4 brings the riser and 5 to 19 the coin; below that, 0 to 1 and 2 to 29.
        const int otherMost = level == 3 ? 4 : 1, coinMost = level == 3 ? 19 : 29;
        if (s <= otherMost) {
            generateOther(zibFirst, p);
            count = 2;
        } else if (s <= coinMost) {
            generateCoin(p);
            count = 2;
        }
    } else {
        if (s <= (level == 4 ? 4 : 9)) {
            generateOther(zibFirst, p);
            count = 2;
        }
        // From level 4 the coin has its own draw, so a wave can hold both risers and a coin, three
        // holes in all. At level 5 the coin always comes.
        if (level == 5 || Utils::getRand(0, 99) < 40) {
            generateCoin(p);
            ++count;
        }
    }
    // Decoys fill up to `waves` holes: with 4 waves and 2 holes in use, two ripples come to
    // nothing. Each keeps away from the hole drawn before it, not from all of them.
    for (int i = count; i < waves; ++i) {
        p = generatePointAwayFrom(p);
        playWave(false, p);
    }
}

void GameView4::generateOther(bool zibFirst, zen::Vec2 p) {
    const zen::Vec2 away = generatePointAwayFrom(p);
    if (zibFirst)
        generateChild(away);
    else
        generateZib(away);
}

// Resets a riser for a new hole, whatever it was doing. The frame is set before the size is read,
// and the cut area before any rise, since riseTo and sinkIn work from the cut point.
void GameView4::placeInHole(CutSprite* riser, const char* frame, zen::Vec2 p) {
    riser->stopAllActions();
    riser->setVisible(false);
    riser->setDisplayFrameName(frame);
    const zen::Size size = riser->getContentSize();
    riser->setCutArea(p, size);
    // The top edge ends one point below the water line, so nothing shows before the rise.
    riser->setPosition(p.x, p.y - size.height - 1);
    playWave(false, p);
}

void GameView4::generateZib(zen::Vec2 p) {
    placeInHole(zib, "zibOut/zib_out_01.png", p);
    // Armed already here, though a hit needs him visible, which playZibNormal sees to after the
    // delay.
    zibHittable = true;
    zib->runAction(zen::Sequence::create(
        {zen::Delay::create(kRiseDelay), zen::Call::create([this] { playZibNormal(); })}));
}

void GameView4::generateChild(zen::Vec2 p) {
    placeInHole(child, "childOut/child_out_01.png", p);
    childHittable = true;
    child->runAction(zen::Sequence::create(
        {zen::Delay::create(kRiseDelay), zen::Call::create([this] { playChildNormal(); })}));
}

void GameView4::generateCoin(zen::Vec2 p) {
    const zen::Vec2 q = generatePointAwayFrom(p);
    placeInHole(coin, "gold/gold_01.png", q);
    coinPicked = false;
    // Risers stand at depth 0. A coin higher up the screen than the leading riser is farther away
    // and goes behind it; otherwise it goes in front.
    reorderChild(coin, q.y > p.y ? -1 : 5);
    // placeInHole stopped the spinning, so it starts again and runs beside the delayed rise.
    coin->runAction(zen::RepeatForever::create(animate("gold/gold", 4)));
    coin->runAction(zen::Sequence::create(
        {zen::Delay::create(kRiseDelay), zen::Call::create([this] { playCoinNormal(); })}));
}

// The target is worked out when the action is built, so the riser must already be in its hole. It
// starts from the present height, which lets a half-sunk riser come up again after a hit.
zen::FiniteTimeAction* GameView4::riseTo(CutSprite* riser, float seconds) const {
    return zen::MoveTo::create(seconds, zen::Vec2(riser->getPositionX(), riser->getCutPoint().y - 1));
}

// Sinks until half the height is under water and then hides. The riser stays visible on the way
// down, so a late throw can still hit it.
zen::FiniteTimeAction* GameView4::sinkIn(CutSprite* riser, float seconds) {
    const zen::Vec2 to(riser->getPositionX(), riser->getCutPoint().y - riser->getContentSize().height / 2);
    return zen::Sequence::create({zen::MoveTo::create(seconds, to), zen::Hide::create()});
}

// With `out`, the full splash of a riser breaking the surface or going under; without it, a small
// ripple that marks a hole. The sprite removes itself when its frames end.
void GameView4::playWave(bool out, zen::Vec2 p) {
    zen::Sprite* wave = zen::Sprite::createWithFrameName("waveOut/wave_out_01.png");
    if (!wave) return;
    wave->setPosition(p);
    addChild(wave, 2);
    zen::FiniteTimeAction* play = nullptr;
    if (out) {
        play = animate("waveOut/wave_out", 21);
    } else {
        wave->setAnchorPoint(zen::Vec2(0.5f, 1));
        wave->setScale(0.4f);
        play = zen::Repeat::create(Utils::getAnimate("waveOut/wave_out", 3, 6.0f, 1), 3);
    }
    wave->runAction(zen::Sequence::create(
        {play, zen::Call::create([](zen::Node* node) { throwfx::removeLater(node); })}));
}

// Runs from the end of the delay in generateZib. Rise and show take about 0.9 s, then playZibIn
// takes him down, well before the next wave at 5 s.
void GameView4::playZibNormal() {
    zib->stopAllActions();
    zib->setVisible(true);
    zib->runAction(zen::Sequence::create(
        {riseTo(zib, 0.3f), animate("zibNormal/zib_normal", 7), zen::Call::create([this] { playZibIn(); })}));
    playWave(true, zib->getCutPoint());
}

void GameView4::playZibIn() {
    zib->stopAllActions();
    zib->runAction(sinkIn(zib, 0.2f));
    playWave(true, zib->getCutPoint());
}

void GameView4::playChildNormal() {
    child->stopAllActions();
    child->setVisible(true);
    child->runAction(zen::Sequence::create({riseTo(child, riseTime),
                                            zen::Repeat::create(animate("childNormal/child_normal", 2), 2),
                                            zen::Call::create([this] { playChildIn(); })}));
    playWave(true, child->getCutPoint());
}

void GameView4::playChildIn() {
    child->stopAllActions();
    child->runAction(sinkIn(child, riseTime * 2 / 3));
    playWave(true, child->getCutPoint());
}

// Disarmed until generateChild runs again, so each rise yields one hit at most. The child comes
// fully up while the hit frames play, then sinks through playChildIn.
void GameView4::playChildHit() {
    childHittable = false;
    child->stopAllActions();
    child->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::Repeat::create(copyOf(childHitAnim), 2), riseTo(child, riseTime / 2)}),
         zen::Call::create([this] { playChildIn(); })}));
    const zen::Vec2 at(child->getPositionX(), child->getCutPoint().y + child->getContentSize().height / 2);
    if (combo)
        throwfx::playHitComboEffect(this, at, 0, comboAnim);
    else
        throwfx::playHitEffect(this, at, 0);
}

void GameView4::playZibHit() {
    zibHittable = false;
    zib->stopAllActions();
    zib->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::Repeat::create(copyOf(zibHitAnim), 3), riseTo(zib, 0.15f)}),
         zen::Call::create([this] { playZibIn(); })}));
    throwfx::playHitEffect(
        this, zen::Vec2(zib->getPositionX(), zib->getCutPoint().y + zib->getContentSize().height / 2), 0);
}

// Does not stop the running actions, unlike the rises of zib and child, because that would end the
// spinning.
void GameView4::playCoinNormal() {
    coin->setVisible(true);
    coin->runAction(
        zen::Sequence::create({riseTo(coin, 0.3f), zen::Delay::create(0.8f), sinkIn(coin, 0.2f)}));
}

void GameView4::playCoinHit() {
    // Set at once, since the coin stays visible until its effect has played.
    coinPicked = true;
    coin->stopAllActions();
    coin->runAction(zen::Sequence::create({animate("goldef/gold_ef", 2), zen::Hide::create()}));
}

void GameView4::playFrogNormal() {
    watcher->runAction(zen::RepeatForever::create(animate("watcher/watcher", 2)));
}

// Opens or restarts the combo. The stop discards a pending cancelDoubleTime, so the time starts
// afresh instead of adding up. With 5 seconds the combo lasts 7, as it still counts during the 2 s
// of blinking; reopened at 3 s, it ends at 10 s.
void GameView4::openCombo(float seconds) {
    combo = true;
    comboEffect->stopAllActions();
    comboEffect->runAction(comboEffectAnim->copy());
    comboEffect->runAction(
        zen::Sequence::create({zen::Show::create(), zen::Delay::create(seconds), zen::Blink::create(2, 3),
                               zen::Call::create([this] { cancelDoubleTime(); })}));
}

void GameView4::doDoubleTime() {
    openCombo(5);
}

void GameView4::doSkillDoubleTime() {
    openCombo(5);
}

void GameView4::cancelDoubleTime() {
    combo = false;
    comboEffect->setVisible(false);
}

void GameView4::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) doSkillDoubleTime();
}

void GameView4::onMagicUsedUp() {
    // Throws are launched from curMagic, so the hand is brought in line with it when the magic
    // changes.
    hand.refresh(curMagic, isChick());
}

void GameView4::onRoundEnd(bool) {
    hand.stop();
}

void GameView4::onGameWin() {
    endRound(true);
}

int GameView4::computeScore(int timeUsed) {
    // The bonus of 200 is for a round without a counted hit on zib; hits during the combo do not
    // spoil it.
    return BaseGame::computeScore(timeUsed) + (zibHits == 0 ? 200 : 0);
}
