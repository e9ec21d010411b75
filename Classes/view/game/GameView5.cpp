// Game 5: the stage in perspective, Y and ZIB dancing, the power throw, the girls, coins and
// invincibility; winning it passes the game level.
#include "view/game/GameView5.h"

#include <algorithm>
#include <cstdio>

#include "common/ChargeRing.h"
#include "common/CountDown.h"
#include "common/ProgressBar.h"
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
#include "view/data/LevelData5.h"
#include "view/data/MagicInfo.h"
#include "view/game/LiftedLabel.h"

namespace {

// The height at which computePoint starts its way into the picture, and the base from which init
// measures the vanishing point.
const float kNearY = 49;
const float kFlyTime = 0.4f;
const zen::Vec2 kYHome(240, 200);
const zen::Vec2 kZibHome(240, 190);
const zen::Vec2 kPinkSpot(160, 180);
const zen::Vec2 kGoldenSpot(240, 172);
const zen::Vec2 kBlackSpot(320, 180);
const float kHomeX = 240;

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

zen::IntervalAction* animate(const char* name, int frames) {
    return Utils::getAnimate(name, frames, 12.0f, 1);
}

// A prepared action is kept as a pattern and a fresh copy is run each time, since a running action
// carries its own progress and target. The cast is unchecked, so the pattern must really be a
// FiniteTimeAction.
zen::FiniteTimeAction* copyOf(zen::Action* prepared) {
    return static_cast<zen::FiniteTimeAction*>(prepared->copy());
}

zen::Action* retainable(zen::FiniteTimeAction* action) {
    return static_cast<zen::Action*>(action);
}

// Null when the bar can't be created, so callers test the result before using it.
ProgressBar* makeBar(int most) {
    ProgressBar* bar = ProgressBar::create("strenthenIn.png", "strenthenOut.png");
    if (!bar) return nullptr;
    bar->setMaxProgress(most);
    return bar;
}

}  // namespace

zen::Scene* GameView5::createScene() {
    return sceneWith(GameView5::create());
}

GameView5* GameView5::create() {
    return zen::createAutoreleased<GameView5>();
}

GameView5::GameView5() {
    items = zen::ObjectArray<zen::Sprite>::create();
}

GameView5::~GameView5() = default;

// Linear in height: 1 at y = 0, 0.6875 at y = 200, 0 at y = 640. The hit tests also read an item's
// scale as its depth, so a change here shifts them too.
float GameView5::computeScale(float y) {
    return (640 - y) / 640;
}

// Only p.x counts, as the way starts at kNearY whatever p.y is. On a 480-wide stage the vanishing
// point is about (240, 214.4), so p.x = 400 with 15 of 30 gives about (320, 131.7). A b of 0 or
// less gives the near edge itself.
zen::Vec2 GameView5::computePoint(zen::Vec2 p, int a, int b) const {
    const float t = b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0;
    return zen::Vec2(p.x + (vanishing.x - p.x) * t, kNearY + (vanishing.y - kNearY) * t);
}

bool GameView5::init() {
    if (!BaseGame::init()) return false;
    // The floor is W - 72 wide at height 49 and W - 400 wide at 182, which is 133 higher. Carried
    // on to zero width, the edges meet 133 / (1 - far / near) above the near edge: with W = 480
    // that is 133 / (1 - 80 / 408), about 165.4.
    const float W = winSize.width, H = winSize.height;
    // Where the floor's side edges, near (36, 49) to far (200, 182) and their mirror, meet.
    vanishing = zen::Vec2(W / 2, kNearY + 133 / (1 - ((W - 200) - 200) / ((W - 36) - 36)));
    // Without level data the round still runs on fallbacks: 8 hits for a girl, 10 blood, 250 on
    // the clock, and level 1 in callGirls.
    levelData = store()->getLevel5();
    const int girlHits = levelData ? levelData->getGirlHitNum() : 8;
    pinkHitsLeft = goldenHitsLeft = blackHitsLeft = girlHits;

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_5.png")) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, -2);
    }
    initGirls();

    yman = throwfx::spriteOrBlank("yjump/y_jump_01.png");
    yman->setPosition(kYHome);
    yman->setScale(computeScale(200) - 0.1f);
    addChild(yman, 0);
    // The last two values are the swing to each side of home and the repeats of the step animation
    // in each move. At 12 frames a second, 2 times 3 frames fill the 0.5 s move that playYNoraml
    // passes; ZIB's 5 repeats fill 1.25 s. Change them together.
    yDance = {retainable(animate("yjump/y_jump", 11)),
              retainable(animate("yjumpback/y_jump_back", 11)),
              retainable(animate("ywiggle/y_wiggle", 14)),
              retainable(animate("yright/y_right", 3)),
              60,
              2};
    yHitAnim = retainable(animate("yhit/y_hit", 5));

    zib = throwfx::spriteOrBlank("zib5jump/zib5_jump_01.png");
    zib->setPosition(kZibHome);
    addChild(zib, 0);
    aura = throwfx::spriteOrBlank("zibef/zib_ef_01.png");
    aura->setPosition(zib->getContentSize().width / 2, zib->getContentSize().height / 2);
    auraAnim = static_cast<zen::Action*>(zen::RepeatForever::create(animate("zibef/zib_ef", 3)));
    aura->runAction(auraAnim->copy());
    aura->setVisible(false);
    // As a child of ZIB the aura moves with him through the dance without any action of its own
    // for it.
    zib->addChild(aura);
    zibDance = {retainable(animate("zib5jump/zib5_jump", 11)),
                retainable(animate("zib5back/zib5_back", 11)),
                retainable(animate("zib5wiggle/zib5_wiggle", 14)),
                retainable(animate("zib5right/zib5_right", 3)),
                70,
                5};
    zibHitAnim = retainable(animate("zib5hit/zib5_hit", 4));

    // The hand must be built before the power bar, because the charge ring is attached to the
    // hand's sprite.
    initHand();

    power = makeBar(POWER_MAX);
    if (power) {
        power->setIsCycle(true);
        power->setIsCycleFromZero(true);
        power->setPosition(465, 143);
        addChild(power, 10);
        const zen::Size handSize = hand.getHand()->getContentSize();
        ChargeRing::follow(hand.getHand(), zen::Vec2(handSize.width / 2, handSize.height), power);
    }
    const int bloodTotal = levelData ? levelData->getBloodTotal() : 10;
    // The hidden bar serves as Y's hit counter: it starts full, hits drain it, and 0 wins the
    // round. The player sees damageLabel instead.
    blood = makeBar(bloodTotal);
    if (blood) {
        blood->setProgress(bloodTotal);
        blood->setVisible(false);
        addChild(blood, 10);
    }

    zen::Sprite* icon = throwfx::spriteOrBlank("gameui/icon_y.png");
    icon->setPosition(25, 245);
    addChild(icon, 10);
    // The first text matters for the layout: its width places the label to the right of the icon,
    // before updateLabel sets the real numbers.
    damageLabel = zen::Label::create("10/10", "fonts/hylxtj.ttf", 25);
    damageLabel->setColor(zen::Color3(255, 0, 0));
    damageLabel->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 +
                                 damageLabel->getContentSize().width / 2 + 10,
                             icon->getPositionY());
    addChild(damageLabel, 10);
    markNumber(damageLabel);
    updateLabel();

    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 250);
    return true;
}

// The label goes back through the reference into the member that getGirlLabel reads. The tag also
// picks the girl's animations in playGirlDance and playGirlHit, so it must be an index into their
// tables.
zen::Sprite* GameView5::addGirl(const char* frame, int tag, zen::Label*& label) {
    zen::Sprite* girl = throwfx::spriteOrBlank(frame);
    girl->setVisible(false);
    addChild(girl, 1, tag);
    label = zen::Label::create("10", "fonts/hylxtj.ttf", 25);
    label->setColor(zen::Color3(255, 0, 0));
    girl->addChild(label, -2);
    markNumber(label, "pop/heart.png");
    return girl;
}

void GameView5::initGirls() {
    pink = addGirl("pink/girl_pink_01.png", PINK_TAG, pinkLabel);
    golden = addGirl("golden/girl_golden_01.png", GOLDEN_TAG, goldenLabel);
    black = addGirl("black/girl_black_01.png", BLACK_TAG, blackLabel);
    pink->setPosition(kPinkSpot);
    const float labelHeight = static_cast<float>(static_cast<int>(pinkLabel->getContentSize().height));
    for (zen::Sprite* girl : {pink, golden, black}) {
        const zen::Size size = girl->getContentSize();
        getGirlLabel(girl->getTag())->setPosition(size.width / 2, size.height + labelHeight);
        // Drawn over what flies and kept on screen while the girl walks in from the edge.
        LiftedLabel::lift(getGirlLabel(girl->getTag()), this);
    }
}

void GameView5::initHand() {
    hand.build(this, curMagic, isChick(), winSize.width);
}

// No dance, hit or aura may start after this, since each copies one of the prepared actions let go
// here.
void GameView5::onExit() {
    for (Dance* dance : {&zibDance, &yDance})
        for (zen::Retained<zen::Action>* action : {&dance->jump, &dance->back, &dance->wiggle, &dance->step})
            action->reset();
    for (zen::Retained<zen::Action>* action : {&zibHitAnim, &yHitAnim, &auraAnim}) action->reset();
    BaseGame::onExit();
}

// A tag that is neither pink nor golden counts as black, as in getGirlLabel and getGirl.
int GameView5::getGirlHitsLeft(int tag) const {
    return tag == PINK_TAG ? pinkHitsLeft : tag == GOLDEN_TAG ? goldenHitsLeft : blackHitsLeft;
}

zen::Label* GameView5::getGirlLabel(int tag) const {
    return tag == PINK_TAG ? pinkLabel : tag == GOLDEN_TAG ? goldenLabel : blackLabel;
}

// The 0.02 s tick sets the charging speed: 1 a tick fills the 30 of the power bar in 0.6 s, and 3
// a tick drains it in 0.2 s.
void GameView5::onStartPlay() {
    schedule(ZEN_TIMER(GameView5::computeTime), 0.02f);
    schedule(ZEN_TIMER(GameView5::checkUpdate), 0.2f);
    playZibNormal();
    playYNoraml();
}

void GameView5::armSongMoments() {
    addSongMoment(WUDI_TIME, [this] { wudi(); });
}

void GameView5::onTouchesBegan(const std::vector<zen::Touch*>&) {
    if (paused || !isPlaying()) return;
    touching = true;
    // Until a press has been accepted during play, a lift throws nothing, for instance that of a
    // finger already down when play began.
    armed = true;
}

void GameView5::onTouchesEnded(const std::vector<zen::Touch*>&) {
    if (paused || !isPlaying() || !armed) return;
    touching = false;
    // The throw reads the bar at the moment of the lift, before the next tick of computeTime
    // starts to drain it.
    throwChick();
}

void GameView5::onTouchesCancelled(const std::vector<zen::Touch*>& touches) {
    BaseGame::onTouchesCancelled(touches);
    // The finger was taken away, not lifted: the charge drains and nothing is thrown.
    touching = false;
}

void GameView5::throwChick() {
    // An item stays in the array until it lands, so this allows one flight at a time.
    if (items->count() > 0 || !power) return;
    const zen::Vec2 s = hand.getThrowPoint();
    zen::Sprite* item = throwfx::launchItem(this, curMagic, isChick(), s);
    items->add(item);
    // Power becomes depth: 0 lands on the near edge under the throw point, a full bar at the
    // vanishing point.
    const zen::Vec2 t = computePoint(s, power->getProgress(), POWER_MAX);
    hand.playThrow();
    playThrowFeedback();
    // The curve first climbs straight above the hand, then bends to the target, which is both its
    // second control point and its end. The item shrinks over the same 0.4 s, so its scale tells
    // computeTime how deep it is: a target at height 131.7 ends at about 0.79.
    item->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::CubicBezierTo::create(kFlyTime, zen::Vec2(s.x, s.y + t.y + t.y / 3), t, t),
                             zen::ScaleTo::create(kFlyTime, computeScale(t.y))}),
         zen::Call::create([this](zen::Node* node) {
             // The end of a flight that hit nothing: it lands in the water / on the stage.
             playMissFeedback(node->getPosition());
             onLanding(node);
         })}));
}

// Positions are taken as the centres of the sprites and compared directly, so both must have the
// same parent. A 100 x 200 target at scale 0.5 is drawn 50 x 100 and is hit in a box of 25 x 75.
bool GameView5::checkCollisions(zen::Sprite* item, zen::Sprite* target) {
    const zen::Size is = item->getContentSize(), ts = target->getContentSize();
    const float iw = is.width * item->getScaleX(), ih = is.height * item->getScaleY();
    const float tw = ts.width * target->getScaleX(), th = ts.height * target->getScaleY();
    const zen::Vec2 ip = item->getPosition(), tp = target->getPosition();
    return zen::Rect(ip.x - iw / 4, ip.y - ih / 4, iw / 2, ih / 2)
        .intersects(zen::Rect(tp.x - tw / 4, tp.y - th * 3 / 8, tw / 2, th * 3 / 4));
}

// Girls still walking in can't be hit. In the combo window the attack counts twice: with 5 hits
// left and an attack of 3, 5 - 6 falls below 1, so the count is set to 0 before the label shows it
// and she is hidden. That last hit returns true as well.
bool GameView5::checkGirlCollision(zen::Sprite* item, zen::Sprite* girl, int& hitsLeft) {
    if (!girlsInPlace || !girl->isVisible() || !checkCollisions(item, girl)) return false;
    const int attack = curMagic ? curMagic->attack : 1;
    hitsLeft -= invincible && doubled ? 2 * attack : attack;
    if (hitsLeft < 1) {
        hitsLeft = 0;
        girl->setVisible(false);
    }
    updateLabel();
    return true;
}

void GameView5::computeTime(float) {
    if (power) {
        if (touching)
            power->addProgress(1);
        else
            power->reduceProgress(3);
    }
    // The loop walks a copy because onLanding works on the items array itself.
    std::vector<zen::Sprite*> flying(items->begin(), items->end());
    for (zen::Sprite* item : flying) {
        const float scale = item->getScale();
        // The limit follows the coin's own depth, taken at its lower part with a margin of 0.02:
        // at y = 130 and 40 wide it is 530 / 640 + 0.02, about 0.85. The item isn't spent: it
        // flies on, and from the next tick coinPicked lets it reach the tests below.
        if (coin && !coinPicked &&
            scale <= computeScale(coin->getPositionY() - coin->getContentSize().width / 2) + 0.02f &&
            checkCollisions(item, coin)) {
            playCoinHit();
            addCoinCount(coin);
            continue;
        }
        // ZIB is tested before Y and so shields him. While invincible he is skipped, and the item
        // can pass through him to Y. On a 480-wide stage a throw of power 9 ends at scale 0.846,
        // within the limit, and one of power 8 at 0.855, outside it.
        if (scale <= 0.85f && !invincible && checkCollisions(item, zib)) {
            playZibHit();
            playMissFeedback(item->getPosition());
            ++zibHits;
            onLanding(item);
            if (countDown && levelData) countDown->reduceTime(levelData->getZibReduceTime());
            continue;
        }
        if (scale <= 0.85f && checkCollisions(item, yman)) {
            playYHit();
            const int attack = curMagic ? curMagic->attack : 1;
            if (blood) blood->reduceProgress(invincible && doubled ? 2 * attack : attack);
            playHitFeedback(item->getPosition(), damageLabel, invincible && doubled ? 2 * attack : attack);
            updateLabel();
            onLanding(item);
            callGirls();
            // The test for exactly 0 relies on the bar stopping there when a hit takes more than
            // is left.
            if (blood && blood->getProgress() == 0) onGameWin();
            continue;
        }
        // The girls' limits are looser than the 0.85 of ZIB and Y, so a shrinking item can meet
        // them earlier in its flight.
        const struct {
            zen::Sprite* girl;
            int* hitsLeft;
            float scale;
        } girls[] = {
            {pink, &pinkHitsLeft, 0.94f}, {golden, &goldenHitsLeft, 0.96f}, {black, &blackHitsLeft, 0.94f}};
        for (const auto& g : girls) {
            // The scale must be tested first, because checkGirlCollision already takes the hits
            // off. The break below lets one item hit one girl at most.
            if (scale <= g.scale && checkGirlCollision(item, g.girl, *g.hitsLeft)) {
                playMissFeedback(item->getPosition(), getGirlLabel(g.girl->getTag()));
                onLanding(item);
                playGirlHit(g.girl);
                break;
            }
        }
    }
}

void GameView5::callGirls() {
    if (!blood) return;
    const int left = blood->getProgress(), most = blood->getMaxProgress();
    const int level = levelData ? levelData->getLevel() : 1;
    // Integer division: with 10 blood the first wave of level 5 comes at 6 left or fewer, and the
    // half mark below is 5.
    if (level == 5 && !calledAtTwoThirds && left <= most * 2 / 3) {
        girlsInPlace = false;
        calledAtTwoThirds = true;
        showGirls();
    }
    if (left > most / 2 || calledAtHalf) return;
    // Clearing this keeps the girls from being hit while they walk; playGirlDance sets it again on
    // arrival.
    girlsInPlace = false;
    calledAtHalf = true;
    switch (level) {
        case 1:
            showGirlGolden();
            break;
        case 2:
            showGirlPink();
            showGirlBlack();
            break;
        case 3:
        case 4:
            showGirls();
            break;
        default:
            if (!pink->isVisible() && !golden->isVisible() && !black->isVisible()) {
                showGirls();
            } else {
                // The first wave still stands: a later hit at half blood tries again.
                girlsInPlace = true;
                calledAtHalf = false;
            }
            break;
    }
}

void GameView5::onLanding(zen::Node* item) {
    throwfx::landItem(this, items, item);
}

// Shows damage dealt, not blood left: 7 of 10 left reads "03/10". It writes to the girls' labels
// too, so they must exist before the first call.
void GameView5::updateLabel() {
    char text[24];
    const int most = blood ? blood->getMaxProgress() : 0;
    const int dealt = blood ? std::max(0, most - blood->getProgress()) : 0;
    std::snprintf(text, sizeof text, "%02d/%02d", dealt, most);
    damageLabel->setString(text);
    for (int tag : {PINK_TAG, GOLDEN_TAG, BLACK_TAG}) {
        std::snprintf(text, sizeof text, "%2d", getGirlHitsLeft(tag));
        getGirlLabel(tag)->setString(text);
    }
}

void GameView5::showGirls() {
    showGirlPink();
    showGirlGolden();
    showGirlBlack();
}

void GameView5::showGirlPink() {
    showGirl(pink, pinkHitsLeft, zen::Vec2(160 - winSize.width / 2, 180), kPinkSpot, "pinkright/pink_right",
             true);
}

void GameView5::showGirlGolden() {
    showGirl(golden, goldenHitsLeft, zen::Vec2(240 - winSize.width / 2, 172), kGoldenSpot,
             "goldenright/golden_right", true);
}

// Black comes from the right of her spot, so her walking frames aren't mirrored as those of the
// other two are.
void GameView5::showGirlBlack() {
    showGirl(black, blackHitsLeft, zen::Vec2(2 * 320 - winSize.width / 2, 180), kBlackSpot,
             "blackright/black_right", false);
}

void GameView5::showGirl(zen::Sprite* girl, int& hitsLeft, zen::Vec2 start, zen::Vec2 spot, const char* walk,
                         bool mirrored) {
    // The hits are refilled before the check for visibility, so a girl already on stage gets her
    // full count back but doesn't walk in again.
    hitsLeft = levelData ? levelData->getGirlHitNum() : 8;
    updateLabel();
    if (girl->isVisible()) return;
    // A girl hidden by her last hit still runs her hit animation and then her dance. Left running,
    // they would set girlsInPlace during the new walk.
    girl->stopAllActions();
    girl->setPosition(start);
    girl->setVisible(true);
    girl->setFlipX(mirrored);
    // Three rounds of 8 frames at 12 a second take the same 2 s as the move, so she stops walking
    // as she reaches her spot.
    girl->runAction(zen::Sequence::create(
        {zen::Spawn::create(
             {zen::Repeat::create(Utils::getAnimate(walk, 8, 12.0f, 1), 3), zen::MoveTo::create(2, spot)}),
         zen::FlipX::create(false), zen::Call::create([this, girl] { playGirlDance(girl); })}));
}

void GameView5::playGirlDance(zen::Sprite* girl) {
    static const char* const kDances[] = {"pink/girl_pink", "golden/girl_golden", "black/girl_black"};
    // One flag serves all the girls: the first to arrive makes each visible one hittable.
    girlsInPlace = true;
    girl->stopAllActions();
    zen::IntervalAction* dance = animate(kDances[girl->getTag()], 11);
    girl->runAction(zen::RepeatForever::create(
        zen::Sequence::create({zen::FlipX::create(false), dance, zen::FlipX::create(true),
                               static_cast<zen::FiniteTimeAction*>(dance->copy())})));
}

void GameView5::playGirlHit(zen::Sprite* girl) {
    static const char* const kHits[] = {"pinkhit/pink_hit", "goldenhit/golden_hit", "blackhit/black_hit"};
    girl->stopAllActions();
    girl->runAction(zen::Sequence::create(
        {animate(kHits[girl->getTag()], 6), zen::Call::create([this, girl] { playGirlDance(girl); })}));
    // The effect belongs to the layer and not to the girl, so it also shows for the hit that hides
    // her.
    playHitAt(girl, invincible && doubled);
}

// The effect sits at the top edge of the drawn target: its centre plus half its scaled height.
void GameView5::playHitAt(zen::Sprite* target, bool comboShown) {
    const zen::Vec2 at(target->getPositionX(),
                       target->getPositionY() + target->getContentSize().height * target->getScaleY() / 2);
    if (comboShown)
        throwfx::playHitComboEffect(this, at, 10, comboAnim);
    else
        throwfx::playHitEffect(this, at, 10);
}

void GameView5::playDance(zen::Sprite* dancer, const Dance& dance, float firstMove, float moveTime,
                          std::function<void()> again) {
    // The draw picks the four figures between the moves: 0 gives jump, wiggle, back, wiggle; 1
    // gives back, jump, wiggle, wiggle; 2 gives jump, jump, back, jump. The moves stay the same:
    // left, home, right, home, so Y goes to x = 180, 240, 300 and 240.
    const int r = Utils::getRand(0, 2);
    const float y = dancer->getPositionY();
    auto steps = [&](float seconds, float x) {
        return zen::Spawn::create(
            {zen::Repeat::create(copyOf(dance.step), static_cast<unsigned>(dance.steps)),
             zen::MoveTo::create(seconds, zen::Vec2(x, y))});
    };
    dancer->runAction(zen::Sequence::create({
        zen::FlipX::create(true),
        copyOf(r == 1 ? dance.back : dance.jump),
        steps(firstMove, kHomeX - dance.swing),
        zen::FlipX::create(false),
        copyOf(r == 0 ? dance.wiggle : dance.jump),
        steps(moveTime, kHomeX),
        copyOf(r == 1 ? dance.wiggle : dance.back),
        steps(moveTime, kHomeX + dance.swing),
        zen::FlipX::create(true),
        copyOf(r == 2 ? dance.jump : dance.wiggle),
        steps(moveTime, kHomeX),
        zen::Call::create(std::move(again)),
    }));
}

// The first move keeps the pace of 60 points in 0.5 s: from x = 300 it takes 1 s, from 240 0.5 s,
// and at 180 or left of it 0.
void GameView5::playYNoraml() {
    yman->stopAllActions();
    // From home the first move takes 0.5 s; after a hit it takes as long as the way is.
    const float first = std::max(0.0f, (yman->getPositionX() - (kHomeX - 60)) / 60 * 0.5f);
    playDance(yman, yDance, first, 0.5f, [this] { playYNoraml(); });
}

void GameView5::playZibNormal() {
    zib->stopAllActions();
    playDance(zib, zibDance, 1.25f, 1.25f, [this] { playZibNormal(); });
}

void GameView5::playYHit() {
    // Stopping the dance leaves Y where he was hit, and playYNoraml goes on from that place.
    yman->stopAllActions();
    yman->runAction(zen::Sequence::create({copyOf(yHitAnim), zen::Call::create([this] { playYNoraml(); })}));
    playHitAt(yman, invincible && doubled);
}

void GameView5::playZibHit() {
    zib->stopAllActions();
    zib->runAction(
        zen::Sequence::create({copyOf(zibHitAnim), zen::Call::create([this] { playZibNormal(); })}));
    // No combo effect here: ZIB is hit only while not invincible, and the combo needs
    // invincibility.
    playHitAt(zib, false);
}

void GameView5::checkUpdate(float) {
    generateCoin();
}

void GameView5::generateCoin() {
    if (coin) return;
    // A chance of 15 in 100 every 0.2 s, so a new coin comes about 1.3 s after the last is gone,
    // on average.
    if (Utils::getRand(0, 99) > 14) return;
    int hi = static_cast<int>(POWER_MAX * 0.7f);
    // Depth runs from 6 to 21 of 30, and once girls have been called only from 6 to 7, which keeps
    // the coin near the front edge.
    if (calledAtHalf || calledAtTwoThirds) hi /= 3;
    const int depth = Utils::getRand(static_cast<int>(POWER_MAX * 0.2f), hi);
    coin = zen::Sprite::createWithFrameName("gold/gold_01.png");
    if (!coin) return;
    coinPicked = false;
    const zen::Vec2 at = computePoint(getHand()->getPosition(), depth, POWER_MAX);
    coin->setPosition(at);
    coin->setScale(computeScale(at.y));
    addChild(coin, 1);
    coin->runAction(zen::RepeatForever::create(animate("gold/gold", 4)));
    // An untouched coin lasts 7 s, blinking for the last 2.
    coin->runAction(zen::Sequence::create(
        {zen::Delay::create(5), zen::Blink::create(2, 3), zen::Call::create([this] { doRemoveCoin(); })}));
}

void GameView5::playCoinHit() {
    coinPicked = true;
    // This also cancels the coin's timed removal, so only the end of the effect removes it. Until
    // then the pointer stays set and no new coin appears.
    coin->stopAllActions();
    coin->runAction(
        zen::Sequence::create({animate("goldef/gold_ef", 2), zen::Call::create([this] { doRemoveCoin(); })}));
}

void GameView5::doRemoveCoin() {
    if (!coin) return;
    // This runs from the coin's own action, hence removeLater. Clearing the pointer then lets
    // generateCoin place the next one.
    throwfx::removeLater(coin);
    coin = nullptr;
}

void GameView5::wudi() {
    invincible = true;
    doubled = true;
    // The timers run as actions on the aura, so a second call drops the old ones and starts anew
    // instead of adding time. Double hits last 1.5 s and invincibility 5.5 s, with the aura
    // blinking for the last 2 s.
    aura->stopAllActions();
    aura->runAction(auraAnim->copy());
    aura->runAction(zen::Sequence::create(
        {zen::Show::create(), zen::Delay::create(1.5f), zen::Call::create([this] { notDouble(); }),
         zen::Delay::create(2), zen::Blink::create(2, 3), zen::Call::create([this] { buwudi(); })}));
}

void GameView5::notDouble() {
    doubled = false;
}

void GameView5::buwudi() {
    invincible = false;
    doubled = false;
    aura->stopAllActions();
    aura->setVisible(false);
}

void GameView5::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) wudi();
}

void GameView5::onMagicUsedUp() {
    hand.refresh(curMagic, isChick());
}

void GameView5::onRoundEnd(bool) {
    touching = false;
    hand.stop();
}

void GameView5::onGameWin() {
    endRound(true);
}

int GameView5::computeScore(int timeUsed) {
    // Items that pass through ZIB while he is invincible don't raise zibHits, so they don't cost
    // the bonus.
    return BaseGame::computeScore(timeUsed) + (zibHits == 0 ? 200 : 0);
}
