// Game 1: the field, ZIB's lanes and steps, the hand and its chicks, coins, horses and invincibility.
#include "view/game/GameView.h"

#include <cstdio>

#include "common/Button.h"
#include "common/CountDown.h"
#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData1.h"
#include "view/data/MagicInfo.h"
#include "view/game/GameHud.h"
#include "view/game/GoalHint.h"

namespace {

// Dodges in a row that bring ZIB a step nearer.
constexpr int kDodgesPerStep = 5;

// Tags of the actions that run as copies of the prepared ones, so each can be stopped on its own.
enum ActionTag {
    // Moves such as lane changes run without one of these tags, so stopping an animation by its
    // tag leaves ZIB's movement or the hand's sweep going.
    TAG_DANCE = 1,
    TAG_WALK,
    TAG_SIDEWAYS,
    TAG_HIT,
    TAG_THROW,
    TAG_COIN_SPIN,
};

// A picked coin keeps its spot index in its tag, raised by this much.
const int PICKED_TAG = 100;
const float CRAZY_TIME = 49.0f;
const float UNATTACKABLE_TIME = 53.4f;
// Width of the scale band in which a chick can hit. At step 0 the pass scale is 0.7, so a chick
// shrinking towards 0.5 can hit from 0.85 down to 0.7.
const float DODGE_WINDOW = 0.15f;

// Indexed by step. Each value must stay between the chick's full size and its final scale of 0.5,
// or a chick would never be seen to reach ZIB or to pass him.
const float kPassScales[GameView::STEP_COUNT] = {0.7f, 0.74f, 0.76f, 0.8f};
// clang-format off
const zen::Vec2 kSpots[2 * GameView::LANE_COUNT * GameView::STEP_COUNT] = {
    // ZIB's spots, lane by lane, step 0 (farthest) to 3 (nearest).
    {156, 131}, {136, 110}, {109, 83}, {66, 52},
    {224, 132}, {225, 113}, {226, 83}, {231, 50},
    {289, 130}, {308, 111}, {339, 88}, {383, 51},
    // Chick targets, in the same order.
    {165, 200}, {189, 197}, {175, 170}, {136, 160},
    {231, 211}, {231, 217}, {235, 190}, {241, 169},
    {280, 217}, {284, 188}, {304, 176}, {317, 156},
};
// clang-format on

GameInfo* store() {
    return Singleton<GameInfo>::instance();
}

zen::Action* tagged(zen::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

// Runs a fresh copy of a prepared action on the node under the given tag.
void runCopy(zen::Node* node, zen::Action* prepared, int tag) {
    // The prepared action stays an unused master, so it can be started again and again while each
    // run has its own progress. Once releasePrepared has emptied the masters, this does nothing.
    if (node && prepared) node->runAction(tagged(prepared->copy(), tag));
}

// The named frame's sprite, or an empty one where the frame is missing, so that play goes on.
zen::Sprite* spriteOrBlank(const char* frameName) {
    // Callers use the result without a null check, so a sprite that play depends on should be made
    // here.
    zen::Sprite* sprite = zen::Sprite::createWithFrameName(frameName);
    return sprite ? sprite : zen::Sprite::create();
}

zen::IntervalAction* animate(const char* name, int frames, float fps = 12.0f, int start = 1) {
    return Utils::getAnimate(name, frames, fps, start);
}

}  // namespace

zen::Scene* GameView::createScene() {
    return sceneWith(GameView::create());
}

GameView* GameView::create() {
    return zen::createAutoreleased<GameView>();
}

// The containers are made before init, so the timers and landing code can use them without null
// checks.
GameView::GameView() {
    horses = zen::ObjectArray<zen::Sprite>::create();
    chicks = zen::ObjectArray<zen::Sprite>::create();
    coins = zen::IntDictionary<zen::Sprite>::create();
}

// Defined here because the header only forward declares the types its Retained members hold; they
// are complete in this file.
GameView::~GameView() = default;

// Four steps per lane: lane 1, step 2 gives index 6, the point (226, 83). Neither argument is
// range-checked, so lane must be 0 to 2 and step 0 to 3.
zen::Vec2 GameView::getZibSpot(int zibLane, int zibStep) const {
    return kSpots[zibLane * STEP_COUNT + zibStep];
}

// Chick targets start after ZIB's 12 spots: lane 2, step 0 gives 12 + 8 + 0 = 20, the point (280,
// 217).
zen::Vec2 GameView::getChickTarget(int chickLane, int zibStep) const {
    return kSpots[LANE_COUNT * STEP_COUNT + chickLane * STEP_COUNT + zibStep];
}

float GameView::getPassScale(int zibStep) const {
    return kPassScales[zibStep];
}

// Two of these hold lambdas with a raw pointer to this view, so they are dropped when the view
// leaves the stage. Each later use tests for null first.
void GameView::releasePrepared() {
    for (zen::Retained<zen::Action>* action : {&hitSparkAction, &danceAction, &auraAction, &handThrowAction,
                                               &chickReadyAction, &walkAction, &sidewaysAction, &hitAction})
        action->reset();
}

bool GameView::init() {
    // The base must be ready first: the code below uses its winSize and hud without checks.
    if (!BaseGame::init()) return false;
    const float W = winSize.width, H = winSize.height;
    // May be null. Each reader then falls back on its own default: 120 s on the clock, one chick
    // in flight, a flight of 1 s and a step back at each hit.
    levelData = store()->getLevel1();

    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/gameBg_1.png")) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, 0);
    }
    if (zen::Sprite* style = zen::Sprite::createWithFrameName("gameStyle.png")) {
        style->setPosition(W / 2, 54);
        addChild(style, 0);
    }

    hitSpark = zen::Sprite::createWithFrameName("hitef/hit_01.png");
    if (hitSpark) {
        hitSpark->setVisible(false);
        addChild(hitSpark, 3);
    }
    hitSparkAction = static_cast<zen::Action*>(animate("hitef/hit", 6));

    zib = spriteOrBlank("zib_01.png");
    // The anchor is at his feet, so scaling him for depth keeps them on the spot.
    zib->setAnchorPoint(zen::Vec2(0.4f, 0));
    zib->setPosition(getZibSpot(lane, step));
    zib->setScale(computeScale(step));
    addChild(zib, 2);

    aura = spriteOrBlank("zibef/zib_ef_01.png");
    zen::Size zibSize = zib->getContentSize();
    // In ZIB's own unscaled coordinates. As his child, the aura follows his moves and depth scale
    // without further code.
    aura->setPosition(zibSize.width * 0.5f, zibSize.height * 6 / 7);
    zib->addChild(aura);
    auraAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate("zibef/zib_ef", 3)));
    runCopy(aura, auraAction, zen::TAG_NONE);
    aura->setVisible(false);

    danceAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate("zib", 12)));
    walkAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate("go/zib_go", 11)));
    sidewaysAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate("right/zib_left", 11)));
    // The hit plays once and then hands back to playZib, which starts the dance again; without
    // that call he would freeze on the last hit frame.
    hitAction = static_cast<zen::Action*>(
        zen::Sequence::create({animate("hit/zib_hit", 6), zen::Call::create([this] { playZib(); })}));
    playZib();

    if (zen::Sprite* bottom = zen::Sprite::createWithFrameName("gameBottom.png")) {
        bottom->setPosition(W / 2, bottom->getContentSize().height / 2);
        addChild(bottom, 4);
    }

    hand = spriteOrBlank("hand_01.png");
    zen::Size handSize = hand->getContentSize();
    hand->setPosition(handSize.width / 2, handSize.height / 2);
    addChild(hand, 4);
    chickInHand = spriteOrBlank("chick.png");
    chickInHand->setPosition(handSize.width / 2, handSize.height);
    hand->addChild(chickInHand, -1);
    chickReadyAction = static_cast<zen::Action*>(animate("chickready/chick_ready", 10));
    runCopy(chickInHand, chickReadyAction, zen::TAG_NONE);

    // The closing call shows the next chick in the hand. checkUpdate waits for that chick to be
    // visible, so this action also sets the shortest pause between throws.
    handThrowAction = static_cast<zen::Action*>(
        zen::Sequence::create({animate("hand", 3, 24.0f), zen::Call::create([this] { setChickInHand(); })}));
    const float handY = hand->getPositionY();
    // The sweep takes 3 s there and back and stops half a hand's width from each edge. It is not
    // tagged TAG_THROW, so throwing does not interrupt it.
    hand->runAction(zen::RepeatForever::create(
        zen::Sequence::create({zen::MoveTo::create(1.5f, zen::Vec2(W - handSize.width / 2, handY)),
                               zen::MoveTo::create(1.5f, zen::Vec2(handSize.width / 2, handY))})));

    initCounters();
    hud->moveSkillButtons(-20);
    initHorse();

    if (countDown) countDown->setTime(levelData ? levelData->getTimeTotal() : 120);
    setCurMagic(store()->getMagicInfo(MAGIC_CHICK));
    return true;
}

void GameView::initCounters() {
    const zen::Color3 red(255, 0, 0);
    zen::Sprite* chickIcon = spriteOrBlank("gameui/icon_chick.png");
    chickIcon->setPosition(25, 210);
    addChild(chickIcon, 10);
    const zen::Size chickIconSize = chickIcon->getContentSize();
    hitsLabel = zen::Label::create("0", "fonts/hylxtj.ttf", 25);
    // Anchored at its left edge, so a number that gains a digit grows away from the icon.
    hitsLabel->setAnchorPoint(zen::Vec2(0, 0.5f));
    hitsLabel->setColor(red);
    hitsLabel->setPosition(chickIcon->getPositionX() + chickIconSize.width / 2 + 5,
                           chickIcon->getPositionY());
    addChild(hitsLabel, 10, HITS_LABEL_TAG);

    zen::Sprite* zibIcon = spriteOrBlank("gameui/icon_zib.png");
    zibIcon->setPosition(chickIcon->getPositionX(), chickIcon->getPositionY() + chickIconSize.height / 2 +
                                                        10 + zibIcon->getContentSize().height / 2);
    addChild(zibIcon, 10);
    dodgesLabel = zen::Label::create("0", "fonts/hylxtj.ttf", 25);
    dodgesLabel->setAnchorPoint(zen::Vec2(0, 0.5f));
    dodgesLabel->setColor(red);
    dodgesLabel->setPosition(hitsLabel->getPositionX(), zibIcon->getPositionY());
    addChild(dodgesLabel, 10, DODGES_LABEL_TAG);
    markNumber(hitsLabel);
    markNumber(dodgesLabel);
    // Beside the dodges in a row, the five a step takes; under the counters, the step of the four.
    streakPips = goal::Pips::create(kDodgesPerStep);
    streakPips->setAnchorPoint(zen::Vec2(0, 0.5f));
    streakPips->setPosition(dodgesLabel->getPositionX() + 26, dodgesLabel->getPositionY());
    addChild(streakPips, 10);
    stepLabel = goal::addCaption(this, hitsLabel, "", 0);
    // Comes last because it writes to both labels, the pips and the step caption, which was
    // created empty.
    updateLabel();
}

void GameView::onExit() {
    releasePrepared();
    BaseGame::onExit();
}

void GameView::onStartPlay() {
    schedule(ZEN_TIMER(GameView::checkUpdate), 0.2f);
    // Runs far more often than the throws because a hit has a short window. In a 1 s flight the
    // scale falls by 0.5, so the 0.15 band lasts about 0.3 s, or some 15 checks.
    schedule(ZEN_TIMER(GameView::checkCollision), 0.02f);
}

void GameView::armSongMoments() {
    addSongMoment(CRAZY_TIME, [this] { crazyTime(0); });
    addSongMoment(UNATTACKABLE_TIME, [this] { unAttackbaleTime(0); });
}

void GameView::onTouchesBegan(const std::vector<zen::Touch*>& touches) {
    if (paused || !isPlaying()) return;
    rememberTouchStarts(touches);
}

void GameView::onTouchesEnded(const std::vector<zen::Touch*>& touches) {
    for (zen::Touch* touch : touches) {
        zen::Vec2 start;
        // Each finger is its own swipe: one that did not move is no swipe, whatever the others do.
        if (!takeTouchStart(touch, start) || paused || !isPlaying()) continue;
        // Only sideways movement counts. A shift of exactly 5 points either way is still no swipe.
        const float dx = touch->getLocation().x - start.x;
        if (dx > 5)
            moveLane(1);
        else if (dx < -5)
            moveLane(-1);
    }
}

void GameView::moveLane(int delta) {
    // Ends a move still under way, so a quick second swipe starts from wherever ZIB is now. It can
    // also cut short the scaling of a step; playZib, at the end of the new move, puts that right.
    zib->stopAllActions();
    if (delta > 0) {
        playZibRight();
        lane = std::min(lane + 1, static_cast<int>(CHANNEL_RIGHT));
    } else {
        playZibLeft();
        lane = std::max(lane - 1, static_cast<int>(CHANNEL_LEFT));
    }
    // The lane is clamped above, so a swipe at the edge plays the sideways animation and moves him
    // to the spot of the lane he already has.
    zib->runAction(zen::Sequence::create({zen::MoveTo::create(0.3f, getZibSpot(lane, step)),
                                          zen::Call::create(this, ZEN_CALL(GameView::playZib))}));
}

float GameView::computeScale(int step) {
    return 0.7f + 0.1f * step;
}

void GameView::setFaceDir(bool right) {
    // The frames are drawn facing right, so facing left is a mirror image.
    zib->setFlipX(!right);
}

void GameView::stopAllAnim() {
    // Stops by tag rather than stopping everything, so a move or scaling in progress carries on
    // beneath the new animation.
    for (int tag : {TAG_DANCE, TAG_WALK, TAG_SIDEWAYS, TAG_HIT}) zib->stopActionByTag(tag);
}

zen::FiniteTimeAction* GameView::moveToSpot(float seconds, int toLane) const {
    // The step is read when the action is made. Change it before calling, as a later change does
    // not redirect a running move.
    return zen::Spawn::create({zen::MoveTo::create(seconds, getZibSpot(toLane, step)),
                               zen::ScaleTo::create(seconds, computeScale(step))});
}

void GameView::playZibAnim(bool faceRight, zen::Action* prepared, int tag) {
    // The old animation must stop first, or two of them would set frames on the same sprite in
    // turn.
    stopAllAnim();
    setFaceDir(faceRight);
    runCopy(zib, prepared, tag);
}

void GameView::playZib() {
    playZibAnim(true, danceAction, TAG_DANCE);
    // Also brings him to the right place and scale, which matters when an earlier move was cut off
    // halfway.
    zib->runAction(moveToSpot(0.4f, lane));
}

void GameView::playZibLeft() {
    playZibAnim(false, sidewaysAction, TAG_SIDEWAYS);
}

void GameView::playZibRight() {
    playZibAnim(true, sidewaysAction, TAG_SIDEWAYS);
}

void GameView::playZibGo() {
    playZibAnim(true, walkAction, TAG_WALK);
}

void GameView::playZibHit() {
    playZibAnim(true, hitAction, TAG_HIT);
}

void GameView::walkToStep() {
    // Call this after changing the step. It drops any lane move and any hit animation, and the
    // walk covers both the new lane and the new depth.
    zib->stopAllActions();
    playZibGo();
    zib->runAction(zen::Sequence::create(
        {moveToSpot(0.4f, lane), zen::Call::create(this, ZEN_CALL(GameView::playZib))}));
}

void GameView::setChickInHand() {
    chickInHand->setVisible(true);
    chickInHand->stopAllActions();
    runCopy(chickInHand, chickReadyAction, zen::TAG_NONE);
}

void GameView::checkUpdate(float) {
    // A hidden chick means the last throw is still playing. Coins wait as well, since they are
    // drawn after this test.
    if (!chickInHand->isVisible()) return;
    const int most = levelData ? levelData->getChickCountMax() : 1;
    if (static_cast<int>(chicks->count()) >= most) return;
    generateCoin();
    const float W = winSize.width, x = hand->getPositionX();
    // The hand's lane is the third of the screen it is over: with W at 480, x below 160 is left,
    // below 320 middle, and the rest right.
    const int handLane = x < W / 3 ? CHANNEL_LEFT : x < 2 * W / 3 ? CHANNEL_MIDDLE : CHANNEL_RIGHT;
    const int r = Utils::getRand(0, 99);
    // Half of the draws throw when the hand is over ZIB's lane, and 20 in 100 elsewhere. Otherwise
    // the chick stays in the hand for the next tick.
    if (r < (handLane == lane ? 50 : 20)) throwChick(handLane);
}

void GameView::throwChick(int chickLane) {
    // Fixed at the moment of the throw: the flight does not follow ZIB if he changes lane or step.
    const zen::Vec2 target = getChickTarget(chickLane, step);
    zen::Sprite* chick = zen::Sprite::createWithFrameName("chick.png");
    // Leaves before anything has changed, so the hand keeps its chick and a later tick can try
    // again.
    if (!chick) return;
    chick->setAnchorPoint(zen::Vec2(0.5f, 0.2f));
    // The tag carries the lane to checkCollision. Depth 3 draws the chick in front of ZIB, who is
    // at 2, until it has passed him.
    addChild(chick, 3, chickLane);
    chicks->add(chick);
    const zen::Vec2 start(hand->getPositionX(), hand->getPositionY() + hand->getContentSize().height);
    chick->setPosition(start);
    chick->setSmooth(true);

    chickInHand->setVisible(false);
    hand->stopActionByTag(TAG_THROW);
    runCopy(hand, handThrowAction, TAG_THROW);
    playThrowFeedback();

    const float flyTime = levelData ? levelData->getFlyTime() : 1.0f;
    chick->runAction(zen::RepeatForever::create(animate("chick/chick_fly", 7, 24.0f)));
    // The first control point lifts the path 150 points above the hand, and the second lies on the
    // target. A chick that reaches the end without a hit is reported as a dodge by onChickFlown.
    chick->runAction(zen::Sequence::create(
        {zen::Spawn::create(
             {zen::CubicBezierTo::create(flyTime, zen::Vec2(start.x, start.y + 150), target, target),
              zen::ScaleTo::create(flyTime, 0.5f)}),
         zen::Call::create(this, ZEN_CALL_NODE(GameView::onChickFlown))}));
}

void GameView::onChickFlown(zen::Node* chick) {
    onLanding(chick, false);
}

void GameView::checkCollision(float) {
    pickCoin();
    const float pass = getPassScale(step);
    // Landings change the list; walk a snapshot.
    std::vector<zen::Sprite*> flying(chicks->begin(), chicks->end());
    for (zen::Sprite* chick : flying) {
        const float scale = chick->getScale();
        // Smaller than the pass scale means farther away than ZIB, so the chick drops behind him
        // and can no longer hit. The depth is changed just once per chick.
        if (scale < pass) {
            if (chick->getZOrder() != 1) reorderChild(chick, 1);
            continue;
        }
        // Skips chicks of other lanes and those still too near the player. During invincibility
        // they fly on and still count as dodges when they land.
        if (chick->getTag() != lane || invincible || scale > pass + DODGE_WINDOW) continue;
        const zen::Size zibSize = zib->getContentSize();
        const float w = zibSize.width * zib->getScaleX();
        const float h = zibSize.height * zib->getScaleY();
        // Head height: 50 points below the top of his picture, scaled with him. The tests use
        // where he is drawn, while lane changes at once, so a swipe leaves the old lane's chicks
        // harmless immediately.
        const float headY = zib->getPositionY() + h - 50 * zib->getScaleY();
        if (Utils::getABS(chick->getPositionX() - zib->getPositionX()) >= w * 3 * 0.25f) continue;
        if (Utils::getABS(chick->getPositionY() - headY) >= 50 * zib->getScaleY()) continue;
        if (hitSpark) {
            hitSpark->setPosition(zib->getPositionX(),
                                  zib->getPositionY() + h + hitSpark->getContentSize().height / 2);
            hitSpark->stopAllActions();
            if (hitSparkAction)
                hitSpark->runAction(zen::Sequence::create(
                    {zen::Show::create(), static_cast<zen::FiniteTimeAction*>(hitSparkAction->copy()),
                     zen::Hide::create()}));
        }
        // Must come before onLanding, which may start the walk to a farther step; the other way
        // round, the hit would replace that walk's animation.
        playZibHit();
        onLanding(chick, true);
        // One hit per check. It may also have changed the step, which would make the pass scale
        // read above out of date for the remaining chicks.
        break;
    }
}

void GameView::onLanding(zen::Node* chickNode, bool hit) {
    auto* chick = static_cast<zen::Sprite*>(chickNode);
    // The chick may be running the action that called us; it stays alive until the frame ends.
    chick->retain();
    chick->autorelease();
    // Chicks still in the air when the round ends are cleared away without touching the counters.
    if (isOver()) {
        chick->removeFromParent(true);
        chicks->remove(chick);
        return;
    }
    if (hit) {
        playMissFeedback(chick->getPosition(), hitsLabel);
        // Each result clears the other streak, so at most one of the two counters is above zero.
        dodgesInRow = 0;
        ++hitsInRow;
        // Zero or a negative number becomes 1, which keeps the remainder below from dividing by
        // zero.
        const int backTimes = levelData && levelData->getBackTimes() > 0 ? levelData->getBackTimes() : 1;
        // With backTimes at 2, the second hit in a row sends ZIB one step back and the streak
        // starts again. At step 0 the streak still resets but he stays.
        if (hitsInRow % backTimes == 0) {
            hitsInRow = 0;
            if (step > 0) {
                --step;
                walkToStep();
            }
        }
        // Also cancels the call at the end of the flight, which would otherwise count this same
        // chick as a dodge.
        chick->stopAllActions();
        // The chick returns to full size for its breaking frames and stays on screen until
        // playMagicBroken removes it. It leaves the chicks list below at once, so it cannot hit
        // again.
        if (curMagic) {
            chick->runAction(zen::Sequence::create(
                {zen::Spawn::create({animate(curMagic->getBrokenImgs().c_str(), curMagic->getBrokenFrames()),
                                     zen::ScaleTo::create(0.01f, 1.0f)}),
                 zen::Call::create(this, ZEN_CALL_NODE(GameView::playMagicBroken))}));
        } else {
            // Without a thrown item there is no breaking picture: the chick just goes.
            chick->removeFromParent(true);
        }
    } else {
        playHitFeedback(chick->getPosition(), dodgesLabel);
        hitsInRow = 0;
        ++dodgesInRow;
        if (dodgesInRow % kDodgesPerStep == 0) {
            dodgesInRow = 0;
            // From step 0 the win takes 20 dodges without a hit: 5, 10 and 15 bring him to steps
            // 1, 2 and 3, and the twentieth ends the round.
            if (step == STEP_COUNT - 1) {
                onGameWin();
            } else {
                ++step;
                walkToStep();
            }
        }
        chick->removeFromParent(true);
    }
    updateLabel();
    chicks->remove(chick);
}

void GameView::updateLabel() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", hitsInRow);
    hitsLabel->setString(text);
    std::snprintf(text, sizeof text, "%d", dodgesInRow);
    dodgesLabel->setString(text);
    if (streakPips) streakPips->setFilled(dodgesInRow);
    if (stepLabel) {
        char line[32];
        // Steps count from 0 in the code and from 1 for the player: step 2 reads "step 3/4". Both
        // formats must take the same two numbers in the same order.
        std::snprintf(line, sizeof line, store()->isZH() ? "第%d/%d步" : "step %d/%d", step + 1, STEP_COUNT);
        stepLabel->setString(line);
    }
}

void GameView::playMagicBroken(zen::Node* chick) {
    // Called from the chick's own action, so it is kept alive past its removal from the layer.
    chick->retain();
    chick->autorelease();
    chick->removeFromParent(true);
}

void GameView::generateCoin() {
    // 15 of the 100 possible draws, 0 to 14, go on to place a coin.
    if (Utils::getRand(0, 99) > 14) return;
    for (int l = 0; l < LANE_COUNT; ++l)
        if (coins->get(l * STEP_COUNT + step)) return;
    // Picks one of the two lanes ZIB is not in, wrapping at the edges: from lane 0 the choice is 1
    // or 2.
    const int coinLane =
        Utils::getRand(0, 1) == 1 ? (lane + 1) % LANE_COUNT : (lane + LANE_COUNT - 1) % LANE_COUNT;
    zen::Sprite* coin = zen::Sprite::createWithFrameName("gold/gold_01.png");
    if (!coin) return;
    const int index = coinLane * STEP_COUNT + step;
    coin->setPosition(getZibSpot(coinLane, step));
    coin->setScale(computeScale(step));
    coin->setAnchorPoint(zen::Vec2(0.5f, 0));
    // The tag is the spot index, at most 11, so it stays clear of PICKED_TAG.
    addChild(coin, 0, index);
    coin->runAction(tagged(zen::RepeatForever::create(animate("gold/gold", 4)), TAG_COIN_SPIN));
    // Left alone, a coin lasts 7 s: 5 at rest and 2 blinking.
    coin->runAction(zen::Sequence::create({zen::Delay::create(5), zen::Blink::create(2, 3),
                                           zen::Call::create(this, ZEN_CALL_NODE(GameView::removeCoin))}));
    coins->set(index, coin);
}

void GameView::pickCoin() {
    zen::Sprite* coin = coins->get(lane * STEP_COUNT + step);
    // The coin stays in the dictionary while its pick-up plays, and this runs every 0.02 s; the
    // raised tag keeps the pick-up from starting again.
    if (!coin || coin->getTag() >= PICKED_TAG) return;
    // Index 6 becomes 106. The expiry sequence keeps running, but if it ends first, removeCoin
    // sees the raised tag and still credits the coin.
    coin->setTag(coin->getTag() + PICKED_TAG);
    // The spin would paint over the pick-up frames.
    coin->stopActionByTag(TAG_COIN_SPIN);
    coin->runAction(zen::Sequence::create({zen::Delay::create(0.15f), animate("goldef/gold_ef", 2),
                                           zen::Call::create(this, ZEN_CALL_NODE(GameView::removeCoin))}));
}

void GameView::removeCoin(zen::Node* coin) {
    // Keeps the coin alive after it leaves the layer, since addCoinCount still needs it below.
    coin->retain();
    coin->autorelease();
    const bool picked = coin->getTag() >= PICKED_TAG;
    // Gives back the spot index whether or not the coin was picked: both 6 and 106 yield 6.
    const int index = coin->getTag() % PICKED_TAG;
    if (coins->get(index) == coin) coins->remove(index);
    coin->removeFromParent(true);
    if (picked) addCoinCount(coin);
}

void GameView::initHorse() {
    struct Placement {
        int n;
        zen::Vec2 point;
    };
    // The order matters as well as the places, because playHorseAnim sets each rest by position in
    // the list.
    const Placement placements[] = {{3, {80, 185}},  {2, {68, 182}},  {1, {53, 172}}, {7, {14, 161}},
                                    {4, {366, 175}}, {5, {407, 172}}, {6, {458, 165}}};
    for (const Placement& placement : placements) addHorse(placement.n, placement.point);
    playHorseAnim();
}

void GameView::addHorse(int n, zen::Vec2 point) {
    // Horse 3 starts at frame 31 and its animation runs through 31 and 32.
    const int first = n * 10 + 1;
    char name[64];
    std::snprintf(name, sizeof name, "horse/horse_%02d.png", first);
    zen::Sprite* horse = zen::Sprite::createWithFrameName(name);
    if (!horse) return;
    horse->setPosition(point);
    addChild(horse, 1, first);
    horses->add(horse);
    // Kept as a master that is not run itself; playHorseAnim and crazyTime run copies of it.
    horse->setUserObject(animate("horse/horse", 2, 12.0f, first));
}

zen::FrameAnimation* GameView::horseAnimation(zen::Node* horse) const {
    return dynamic_cast<zen::FrameAnimation*>(horse->getUserObject());
}

void GameView::playHorseAnim() {
    int i = 0;
    for (zen::Sprite* horse : *horses) {
        horse->stopAllActions();
        zen::FrameAnimation* animation = horseAnimation(horse);
        // Rests run 13, 14, 15, 12 s and then repeat, so neighbours in the list do not twitch in
        // step.
        const float rest = 12.0f + static_cast<float>((i + 1) % 4);
        ++i;
        if (!animation) continue;
        horse->runAction(zen::RepeatForever::create(zen::Sequence::create(
            {zen::Repeat::create(static_cast<zen::FiniteTimeAction*>(animation->copy()), 5),
             zen::Call::create(this, ZEN_CALL_NODE(GameView::setHorseFirstFrame)),
             zen::Delay::create(rest)})));
    }
}

void GameView::setHorseFirstFrame(zen::Node* horse) {
    zen::FrameAnimation* animation = horseAnimation(horse);
    auto* sprite = dynamic_cast<zen::Sprite*>(horse);
    // An animation without frames must stop here, as taking the front of an empty list is
    // undefined.
    if (!animation || !sprite || animation->getAnimation()->getFrames().empty()) return;
    sprite->setDisplayFrame(animation->getAnimation()->getFrames().front());
}

void GameView::crazyTime(float) {
    for (zen::Sprite* horse : *horses) {
        horse->stopAllActions();
        zen::FrameAnimation* animation = horseAnimation(horse);
        if (!animation) continue;
        // The closing call restarts the usual cycle for the whole list, stopping whatever each
        // horse is doing, not just the one that finished.
        horse->runAction(zen::Sequence::create(
            {zen::Repeat::create(static_cast<zen::FiniteTimeAction*>(animation->copy()), 10),
             zen::Call::create(this, ZEN_CALL(GameView::playHorseAnim))}));
    }
}

void GameView::unAttackbaleTime(float) {
    // Also drops a blink still running from an earlier spell, whose closing call would end the new
    // invincibility too soon.
    aura->stopAllActions();
    aura->setVisible(true);
    runCopy(aura, auraAction, zen::TAG_NONE);
    invincible = true;
    scheduleOnce(ZEN_TIMER(GameView::cancelUnattackable), 5.0f);
}

void GameView::cancelUnattackable(float) {
    unschedule(ZEN_TIMER(GameView::cancelUnattackable));
    // The flag is cleared by the call after the blink, so the protection lasts 7 s in all.
    // Blinking changes visibility, so that call also hides the aura.
    aura->runAction(zen::Sequence::create(
        {zen::Blink::create(2, 3), zen::Call::create(this, ZEN_CALL(GameView::doCancelUnattackable))}));
}

void GameView::doCancelUnattackable() {
    invincible = false;
    aura->setVisible(false);
}

void GameView::onBtnUseSkill(MagicInfo* skill) {
    if (isSkillZorvant(skill)) unAttackbaleTime(0);
}

void GameView::onRoundEnd(bool) {
    // Ends the sweep and any throw in progress, so no new chick appears in the hand. Chicks
    // already flying finish their path and are cleared by onLanding.
    hand->stopAllActions();
}

void GameView::onGameWin() {
    endRound(true);
}

void GameView::playWinPose() {
    // A move still under way (a swipe, a step) gives way to the walk to the middle of the step.
    zib->stopAllActions();
    if (lane != CHANNEL_MIDDLE) {
        // Moves the picture only: lane keeps its old value. The tally is started by playZibWin, so
        // here it waits for the 0.8 s walk.
        zib->runAction(zen::Sequence::create(
            {moveToSpot(0.8f, CHANNEL_MIDDLE), zen::Call::create(this, ZEN_CALL(GameView::playZibWin))}));
    } else {
        // Already in the middle lane, but the win may have cut off a step or a swipe, so he still
        // finishes at the right spot and scale while the walk plays.
        zib->runAction(moveToSpot(0.4f, lane));
        playZibWin();
    }
}

void GameView::playZibWin() {
    playZibGo();
    startTallyTask();
}

void GameView::onGameLose() {
    endRound(false);
}
