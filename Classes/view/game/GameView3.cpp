// Game 3: the girls and their lanes, ZIB's swipes, the hand's lobs, the coins and invincibility.
#include "view/game/GameView3.h"

#include <cstdio>

#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SpriteOutline.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData3.h"
#include "view/data/MagicInfo.h"
#include "view/game/LiftedLabel.h"

using field::animate;
using field::runCopy;
using field::spriteOrBlank;

namespace {

// Runs a round in which a sweeping hand lobs chicks at three lanes while the player swipes ZIB
// from lane to lane. A one-second timer may place a coin and may throw a chick; the landing point
// is fixed at launch and the hit is judged only on landing. There a chick hits ZIB, or else at
// most one girl in the other two lanes. A girl who runs out of hits disappears and her lane's ZIB
// spot is marked as closed, while enough hits on ZIB lose the round. The lane number links the
// girls, their labels, their tags and the spots table, so these must keep the same order.
enum ActionTag {
    TAG_THROW = 1,
};

// A coin whose pick-up has begun carries this tag, so that a second move onto it counts nothing.
const int kPickedCoinTag = 1;
// Each moment starts one spell of invincibility through wudi.
const float kSongMoments[] = {0.1f, 7.8f, 14.6f, 22.0f};

// The first frame builds the sprite, while dance and hit are the frame name prefixes handed to
// animate. The position is in layer coordinates.
struct GirlLook {
    const char* firstFrame;
    const char* dance;
    const char* hit;
    zen::Vec2 position;
};
// By tag: pink (left), golden (middle), black (right).
const GirlLook kGirls[GameView3::LANE_COUNT] = {
    {"pink/girl_pink_01.png", "pink/girl_pink", "pinkhit/pink_hit", {135, 187}},
    {"golden/girl_golden_01.png", "golden/girl_golden", "goldenhit/golden_hit", {239, 175}},
    {"black/girl_black_01.png", "black/girl_black", "blackhit/black_hit", {345, 187}},
};
// The girls a chick is tested against, by ZIB's lane: never the girl behind him.
const int kGirlsTested[GameView3::LANE_COUNT][2] = {{1, 2}, {0, 2}, {0, 1}};

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

}  // namespace

zen::Scene* GameView3::createScene() {
    return sceneWith(GameView3::create());
}

GameView3* GameView3::create() {
    return zen::createAutoreleased<GameView3>();
}

// Three groups of three points, read as a group offset plus a lane number. The last three lie
// between the lanes, for example x 186 between 137 and 240. The table is not constant:
// checkGirlCollision writes -1 into an x to close a lane.
GameView3::GameView3()
    : spots{{137, 150}, {240, 125}, {347, 150}, {137, 160}, {240, 135},
            {347, 160}, {186, 143}, {186, 143}, {291, 145}} {
    chicks = zen::ObjectArray<zen::Sprite>::create();
}

GameView3::~GameView3() = default;

// The girls and zibLabel must exist before updateLabel, which writes all four labels. The girls
// share depth -2 with the background, so they are added after it.
bool GameView3::init() {
    if (!BaseGame::init()) return false;
    const float W = winSize.width, H = winSize.height;
    levelData = store()->getLevel3();
    if (levelData) {
        hitLimit = levelData->getFailHitNum();
        for (int& left : girlHitsLeft) left = levelData->getGirlHitNum();
    }

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_3.png")) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, -2);
    }
    initGirls();

    zib = spriteOrBlank("zib_lie_01.png");
    zib->setPosition(spots[ZIB_SPOT + lane]);
    zib->setScale(computeScale(lane));
    SpriteOutline::attach(zib);
    addChild(zib, 0);
    // The closing call restores the idle loop, which playZibHit stopped to show the hit.
    zibHitAction = static_cast<zen::Action*>(
        zen::Sequence::create({animate("zib_hit", 10), zen::Call::create([this] { playZibNormal(); })}));
    playZibNormal();
    aura = spriteOrBlank("zibef/zib_ef_01.png");
    const zen::Size zibSize = zib->getContentSize();
    aura->setPosition(zibSize.width * 0.5f, zibSize.height * 6 / 7);
    zib->addChild(aura);
    auraAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate("zibef/zib_ef", 3)));
    runCopy(aura, auraAction);
    aura->setVisible(false);

    initHand();

    zen::Sprite* icon = spriteOrBlank("gameui/icon_zib.png");
    icon->setPosition(25, 245);
    addChild(icon, 10);
    zibLabel = zen::Label::create("3/3", "fonts/hylxtj.ttf", 25);
    zibLabel->setAnchorPoint(zen::Vec2(0, 0.5f));
    zibLabel->setColor(zen::Color3(255, 0, 0));
    zibLabel->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 + 5, icon->getPositionY());
    addChild(zibLabel, 10);
    markNumber(zibLabel);
    updateLabel();

    // The chick only supplies the breaking picture here.
    setCurMagic(store()->getMagicInfo(MAGIC_CHICK));
    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 60);
    return true;
}

// The loop index becomes the sprite's tag, and checkGirlCollision later uses that tag to find the
// lane to close. The text 10 is a placeholder until updateLabel runs.
void GameView3::initGirls() {
    for (int girl = 0; girl < LANE_COUNT; ++girl) {
        zen::Sprite* sprite = spriteOrBlank(kGirls[girl].firstFrame);
        sprite->setPosition(kGirls[girl].position);
        addChild(sprite, -2, girl);
        girls[girl] = sprite;
        zen::Label* label = zen::Label::create("10", "fonts/hylxtj.ttf", 25);
        label->setColor(zen::Color3(255, 0, 0));
        const zen::Size size = sprite->getContentSize();
        label->setPosition(size.width / 2, size.height + label->getContentSize().height / 2);
        sprite->addChild(label, -2);
        markNumber(label, "pop/heart.png");
        // Drawn over the chicks flying past.
        LiftedLabel::lift(label, this);
        girlLabels[girl] = label;
        playGirlDance(girl);
    }
}

// The chick hangs behind the hand at depth -1. Its visibility doubles as the sign that the hand is
// ready, which checkUpdate reads.
void GameView3::initHand() {
    hand = field::SweepingHand::add(this, winSize.width);
    chickInHand = spriteOrBlank("chick.png");
    const zen::Size handSize = hand.hand->getContentSize();
    chickInHand->setPosition(handSize.width / 2, handSize.height);
    hand.hand->addChild(chickInHand, -1);
    chickFlutter = static_cast<zen::Action*>(zen::RepeatForever::create(animate("chick/chick_fly", 7)));
    runCopy(chickInHand, chickFlutter);
    handThrowAction = static_cast<zen::Action*>(field::SweepingHand::makeThrow([this] { setChickInHand(); }));
}

// Releases the stored actions before the base class leaves the scene; the hand throw and the ZIB
// hit hold callbacks that capture this layer.
void GameView3::onExit() {
    for (zen::Retained<zen::Action>* action : {&handThrowAction, &chickFlutter, &zibHitAction, &auraAction})
        action->reset();
    BaseGame::onExit();
}

void GameView3::onStartPlay() {
    schedule(ZEN_TIMER(GameView3::checkUpdate), 1.0f);
    playZibNormal();
}

void GameView3::armSongMoments() {
    for (float moment : kSongMoments) addSongMoment(moment, [this] { wudi(); });
}

void GameView3::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (paused || !isPlaying()) return;
    rememberTouchStarts(touches);
}

// Each finger is handled on its own, from where it went down to where it lifts. A move of 5 or
// less is no swipe: from x 200, a lift at 204 does nothing and one at 206 goes right.
void GameView3::onTouchesEnded(const std::vector<zen::Touch*>& touches) {
    for (zen::Touch* touch : touches) {
        zen::Vec2 start;
        // The start is taken before the other tests, so a finger lifted during a pause still gives
        // up its remembered start.
        if (!takeTouchStart(touch, start) || paused || !isPlaying()) continue;
        const float dx = touch->getLocation().x - start.x;
        if (dx <= 5 && dx >= -5) continue;
        const int target = computeChannel(lane, dx > 5);
        if (target >= 0) moveToChannel(target);
    }
}

// Looks for the next open lane in the swipe's direction, skipping a closed middle one: from 0 to
// the right with lane 1 closed it returns 2. It gives -1 when the search ends at a closed outer
// lane. A swipe outwards from an open outer lane returns that same lane, since the step is clamped
// to 0 to 2.
int GameView3::computeChannel(int from, bool right) const {
    const int step = right ? 1 : -1;
    int next = from;
    for (;;) {
        const int reached = std::max(0, std::min(LANE_COUNT - 1, next + step));
        if (isLaneOpen(reached)) return reached;
        if (reached == next || reached == 0 || reached == LANE_COUNT - 1) return -1;
        next = reached;
    }
}

// The lane changes at once, while the sprite needs 0.2 s to arrive. A chick landing during the
// slide is tested against ZIB's present position but against the girls for the new lane. Coins are
// checked only on arrival, so one cannot be picked up in passing.
void GameView3::moveToChannel(int target) {
    lane = target;
    zib->runAction(
        zen::Sequence::create({zen::Spawn::create({zen::MoveTo::create(0.2f, spots[ZIB_SPOT + lane]),
                                                   zen::ScaleTo::create(0.2f, computeScale(lane))}),
                               zen::Call::create([this] { checkCoinPick(); })}));
}

// The outer spots lie higher in the picture than the middle one, so whatever stands there is drawn
// smaller. ZIB and the coins share this rule.
float GameView3::computeScale(int lane) {
    return lane == CHANNEL_3_MIDDLE ? 1.0f : 0.85f;
}

// While the thrown chick is missing from the hand, both the coin roll and the throw are skipped
// for that second.
void GameView3::checkUpdate(float) {
    if (!chickInHand->isVisible()) return;
    generateCoin();
    const int handLane = hand.getThirdUnder(winSize.width);
    const int r = Utils::getRand(0, 99);
    // The chance is 70 in 100 when the hand is over ZIB's lane and 40 otherwise. Closed lanes get
    // no chick, as nobody is left there to hit.
    if (r < (handLane == lane ? 70 : 40) && isLaneOpen(handLane)) throwChick(handLane);
}

// One chick at a time. In 40 of 100 throws the target moves from the lane to a side spot; for the
// middle lane, the half of the screen the hand is over picks the left or right one.
void GameView3::throwChick(int chickLane) {
    if (chicks->count() > 0) return;
    zen::Vec2 p = spots[LANDING_SPOT + chickLane];
    if (Utils::getRand(0, 99) <= 39) {
        int side = chickLane;
        if (chickLane == CHANNEL_3_MIDDLE)
            side = hand.hand->getPositionX() < winSize.width / 2 ? CHANNEL_3_LEFT : CHANNEL_3_RIGHT;
        p = spots[SIDE_SPOT + side];
    }
    lobChick(p);
}

// The target is fixed here, so the player has the 0.6 s of flight to move ZIB away.
void GameView3::lobChick(zen::Vec2 p) {
    updateLabel();
    zen::Sprite* chick = spriteOrBlank("chick.png");
    addChild(chick, 3);
    chicks->add(chick);
    const zen::Vec2 s = hand.getThrowPoint();
    chick->setPosition(s);
    chick->setSmooth(true);

    chickInHand->setVisible(false);
    hand.hand->stopActionByTag(TAG_THROW);
    runCopy(hand.hand, handThrowAction, TAG_THROW);
    playThrowFeedback();
    chick->runAction(animate("chickready/chick_ready", 10));
    // Using p as both the last control point and the end makes the chick drop in towards its
    // target. The end scale shrinks with height: p.y 150 gives 330/480, about 0.69, and p.y 125
    // gives about 0.74.
    chick->runAction(zen::Sequence::create(
        {zen::Spawn::create({zen::CubicBezierTo::create(0.6f, zen::Vec2(s.x, s.y + 200), p, p),
                             zen::ScaleTo::create(0.6f, (480 - p.y) / 480)}),
         zen::Call::create([this](zen::Node* node) { onLanding(node); })}));
}

// The only place where a chick hits anything. After the round is over it just breaks, so late
// landings change no counts.
void GameView3::onLanding(zen::Node* node) {
    auto* chick = static_cast<zen::Sprite*>(node);
    if (!chicks->contains(chick)) return;
    // Holds the chick once it leaves the list, because the tests and breakItem still use it.
    zen::Retained<zen::Sprite> held(chick);
    chicks->remove(chick);
    if (!isOver()) {
        // ZIB is tested first and shields the girls: a chick that hits him costs them nothing.
        // While he is invincible this test is skipped and the chick can still hit a girl.
        if (!invincible && checkCollisions(chick, zib)) {
            playZibHit();
            // ZIB stands on the bank: a knock, not the water's splash.
            playMissFeedback(chick->getPosition(), zibLabel, nullptr, SOUND_BONK);
            ++zibHits;
            updateLabel();
            if (zibHits >= hitLimit) endRound(false);
        } else {
            bool girlHit = false;
            // Stops at the first girl hit, so one chick landing between two girls costs only one
            // of them.
            for (int girl : kGirlsTested[lane]) {
                if (!checkGirlCollision(chick, girl)) continue;
                playGirlHit(girl);
                girlHit = true;
                break;
            }
            if (!girlHit) playMissFeedback(chick->getPosition());
        }
    }
    field::breakItem(chick, curMagic);
}

// The arguments are not interchangeable: a is cut to half its drawn width and height around its
// position, while b counts with its full content size. A chick 40 wide at scale 0.5 is tested as a
// box 10 wide, so a glancing touch is no hit.
bool GameView3::checkCollisions(zen::Node* a, zen::Node* b) {
    const zen::Size aSize = a->getContentSize();
    const float w = aSize.width * a->getScaleX() / 2, h = aSize.height * a->getScaleY() / 2;
    const zen::Rect aRect(a->getPositionX() - w / 2, a->getPositionY() - h / 2, w, h);
    const zen::Size bSize = b->getContentSize();
    const zen::Rect bRect(b->getPositionX() - bSize.width / 2, b->getPositionY() - bSize.height / 2,
                          bSize.width, bSize.height);
    return aRect.intersects(bRect);
}

// More than a test: a true result has already cost the girl one hit and may have removed her. Call
// it once per chick and girl.
bool GameView3::checkGirlCollision(zen::Node* chick, int girl) {
    zen::Sprite* sprite = girls[girl];
    if (!sprite->isVisible() || !checkCollisions(chick, sprite)) return false;
    --girlHitsLeft[girl];
    updateLabel();
    if (girlHitsLeft[girl] < 1) {
        sprite->setVisible(false);
        // Marks the lane's ZIB spot as closed. It is never the lane ZIB has chosen, because
        // kGirlsTested leaves out the girl behind him, so he is not sent to x -1.
        spots[ZIB_SPOT + sprite->getTag()].x = -1;
    }
    return true;
}

// ZIB's hits count up to the limit, while the girls' count down. The width of 2 pads one-digit
// numbers with a space.
void GameView3::updateLabel() {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", zibHits, hitLimit);
    zibLabel->setString(text);
    for (int girl = 0; girl < LANE_COUNT; ++girl) {
        std::snprintf(text, sizeof text, "%2d", girlHitsLeft[girl]);
        girlLabels[girl]->setString(text);
    }
}

void GameView3::playZibNormal() {
    zib->stopAllActions();
    zib->runAction(zen::RepeatForever::create(animate("zib_lie", 8)));
}

// All actions are stopped first, which also cuts off a slide between lanes, so the move has to be
// started again afterwards.
void GameView3::playZibHit() {
    zib->stopAllActions();
    runCopy(zib, zibHitAction);
    field::playHitSpark(
        this, zen::Vec2(zib->getPositionX(), zib->getPositionY() + zib->getContentSize().height / 2), 0);
    // Settles him back on his spot: a move cut short by the hit ends there.
    moveToChannel(lane);
}

// Plays the same frames twice, the second time mirrored. Setting the flip to false at the start
// also undoes a mirrored pose left behind when a hit interrupted the dance.
void GameView3::playGirlDance(int girl) {
    zen::Sprite* sprite = girls[girl];
    sprite->stopAllActions();
    sprite->runAction(zen::RepeatForever::create(
        zen::Sequence::create({zen::FlipX::create(false), animate(kGirls[girl].dance, 11),
                               zen::FlipX::create(true), animate(kGirls[girl].dance, 11)})));
}

// The hit replaces the dance, and its closing call starts the dance again. The girl index is
// captured by value because the call runs after this method has returned.
void GameView3::playGirlHit(int girl) {
    zen::Sprite* sprite = girls[girl];
    sprite->stopAllActions();
    sprite->runAction(zen::Sequence::create(
        {animate(kGirls[girl].hit, 6), zen::Call::create([this, girl] { playGirlDance(girl); })}));
    field::playHitSpark(
        this, zen::Vec2(sprite->getPositionX(), sprite->getPositionY() + sprite->getContentSize().height / 2),
        0);
    playMissFeedback(sprite->getPosition(), girlLabels[girl], "-1");
}

// Rolled at most once a second with a 25 in 100 chance, and only while no coin exists.
void GameView3::generateCoin() {
    if (coin || Utils::getRand(0, 99) > 24) return;
    // Picks one of the two lanes ZIB is not in: for lane 0 that is 1 or (0 + 2) % 3 = 2. The
    // player therefore has to move to get the coin.
    const int coinLane =
        Utils::getRand(0, 1) == 1 ? (lane + 1) % LANE_COUNT : (lane + LANE_COUNT - 1) % LANE_COUNT;
    if (!isLaneOpen(coinLane)) return;
    coin = zen::Sprite::createWithFrameName("gold/gold_01.png");
    // On failure coin stays null, so a later tick can try again.
    if (!coin) return;
    coin->setScale(computeScale(coinLane));
    coin->setPosition(spots[ZIB_SPOT + coinLane]);
    addChild(coin, 0);
    coin->setVisible(true);
    coin->runAction(zen::RepeatForever::create(animate("gold/gold", 4)));
    // Left alone, the coin lies for 5 s, blinks for 2 s as a warning and is then removed.
    coin->runAction(
        zen::Sequence::create({zen::Delay::create(5), zen::Blink::create(2, 3),
                               zen::Call::create([this](zen::Node* node) { doRemoveCoin(node); })}));
}

void GameView3::checkCoinPick() {
    if (!coin || coin->getTag() == kPickedCoinTag || !checkCollisions(zib, coin)) return;
    coin->setTag(kPickedCoinTag);
    // Also cancels the timed removal, which could otherwise take the coin away in the middle of
    // its pick-up effect. The effect's own last step removes it, and until then coin stays set, so
    // no new one appears.
    coin->stopAllActions();
    coin->runAction(zen::Sequence::create(
        {animate("goldef/gold_ef", 2), zen::Call::create([this](zen::Node* node) { doRemoveCoin(node); })}));
    addCoinCount(coin);
}

// The pointer is cleared before the node goes, so that later coin checks never reach a removed
// sprite; null also allows the next coin.
void GameView3::doRemoveCoin(zen::Node* node) {
    if (node == coin) coin = nullptr;
    field::removeLater(node);
}

// Runs at the end of the hand's throw. Showing the chick again is what lets checkUpdate throw the
// next one.
void GameView3::setChickInHand() {
    chickInHand->setVisible(true);
    chickInHand->stopAllActions();
    runCopy(chickInHand, chickFlutter);
}

// Started by the song moments and by the skill button, and ignored once the round is over. It
// protects ZIB alone; the girls can still lose hits.
void GameView3::wudi() {
    if (isOver()) return;
    invincible = true;
    field::playAuraWindow(aura, auraAction, 3, [this] { buwudi(); });
}

// Called when the spell runs out and also from onRoundEnd, so it has to work when no spell is
// active.
void GameView3::buwudi() {
    invincible = false;
    aura->stopAllActions();
    aura->setVisible(false);
}

void GameView3::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) wudi();
}

void GameView3::onRoundEnd(bool) {
    hand.hand->stopAllActions();
    buwudi();
}

int GameView3::computeScore(int) {
    int score = 300 + 100 * (zibHits - hitLimit);
    // A girl counts while she has at least one hit left, so three girls still standing add 300 and
    // two add 200.
    for (int left : girlHitsLeft)
        if (left > 0) score += 100;
    return score;
}
