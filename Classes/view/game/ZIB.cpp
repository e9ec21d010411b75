// Game 6's wandering hero: its walks over the floor, holding and flicking, invincibility and death.
#include "view/game/ZIB.h"

#include <algorithm>
#include <cmath>

#include "common/Singleton.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData6.h"

namespace {

// Tags of the running copies, so each can be stopped on its own.
enum ActionTag { TAG_DANCE = 1, TAG_GO, TAG_SIDE, TAG_DEATH, TAG_AURA_SHOW };

// With a check every 0.02 s, a 0.3 s slide is tested about 15 times, so the hero can't get far
// past the floor's edge.
const float kSlideSeconds = 0.3f;
const float kSlideCheck = 0.02f;
// A finger that moved less than this counts as a plain release, not a flick.
const float kFlickMin = 10;

zen::Action* forever(const char* name, int frames) {
    return zen::RepeatForever::create(Utils::getAnimate(name, frames, 1));
}

// Builds a class-wide animation on first need; returns this hero's own copy.
zen::Action* prototypeCopy(zen::Retained<zen::Action>& prototype, zen::Action* (*build)()) {
    // The prototype is held for the whole class, while each hero runs copies made from its own
    // copy.
    if (!prototype) prototype = build();
    return prototype->copy();
}

}  // namespace

zen::Retained<zen::Action> ZIB::m_zibAnimCache;
zen::Retained<zen::Action> ZIB::m_zibGoAnimCache;
zen::Retained<zen::Action> ZIB::m_zibRightAnimCache;
zen::Retained<zen::Action> ZIB::m_zibHitAnimCache;
zen::Retained<zen::Action> ZIB::m_zibEfAnimCache;

ZIB* ZIB::createZib(int sizeClass) {
    ZIB* zib = new ZIB();
    if (zib->initZib(sizeClass)) {
        zib->autorelease();
        return zib;
    }
    delete zib;
    return nullptr;
}

ZIB::~ZIB() {
    // The prototypes are built again by the next hero; the heroes alive keep their own copies.
    for (zen::Retained<zen::Action>* prototype :
         {&m_zibAnimCache, &m_zibGoAnimCache, &m_zibRightAnimCache, &m_zibHitAnimCache, &m_zibEfAnimCache})
        prototype->reset();
}

bool ZIB::initZib(int size) {
    // The first frame is required: without it createZib() returns null. The aura, by contrast,
    // falls back to a blank sprite.
    if (!initWithFrameName("zib_01.png")) return false;
    sizeClass = size;
    winSize = zen::Director::shared().getWinSize();
    danceAction = prototypeCopy(m_zibAnimCache, [] { return forever("zib", 12); });
    goAction = prototypeCopy(m_zibGoAnimCache, [] { return forever("go/zib_go", 11); });
    sideAction = prototypeCopy(m_zibRightAnimCache, [] { return forever("right/zib_left", 11); });
    deathAction = prototypeCopy(
        m_zibHitAnimCache, [] { return static_cast<zen::Action*>(Utils::getAnimate("dieef/dieef", 6, 1)); });
    auraAction = prototypeCopy(m_zibEfAnimCache, [] { return forever("zibef/zib_ef", 3); });
    // The position is now the point between the feet, so the floor tests apply to where the hero
    // stands.
    setAnchorPoint(zen::Vec2(0.5f, 0));
    setScale(computeLevelScale(sizeClass));

    aura = zen::Sprite::createWithFrameName("zibef/zib_ef_01.png");
    if (!aura) aura = zen::Sprite::create();
    const zen::Size size2 = getContentSize();
    aura->setPosition(size2.width / 2, size2.height - 15);
    // This untagged loop keeps running while the aura is hidden; dowudi() and dobududi() only show
    // and hide it.
    aura->runAction(auraAction->copy());
    aura->setVisible(false);
    addChild(aura);

    firstStart = true;
    invincible = dead = sliding = false;
    touchTime = -1;
    touchPoint = zen::Vec2();
    currentAction = nullptr;
    return true;
}

// Sizes 2, 3 and 4 shrink in steps of 0.2; size 1 and values outside the list keep full size.
float ZIB::computeLevelScale(int size) {
    switch (size) {
        case 2:
            return 0.8f;
        case 3:
            return 0.6f;
        case 4:
            return 0.4f;
        default:
            return 1.0f;
    }
}

// The place on the floor doesn't affect the size, so the walk's ScaleTo keeps the level scale.
float ZIB::computeScale(zen::Vec2) const {
    return 1.0f;
}

float ZIB::floorLeft(float y) {
    // t is 0 at FLOOR_HIGH and 1 at FLOOR_NEAR_EDGE, so the edge runs in a straight line from
    // FLOOR_FAR_INSET to FLOOR_FAR_INSET - FLOOR_SLANT.
    const float t = (FLOOR_HIGH - y) / (FLOOR_HIGH - FLOOR_NEAR_EDGE);
    return FLOOR_FAR_INSET - FLOOR_SLANT * t;
}

float ZIB::floorRight(float y, float width) {
    // Mirror image of floorLeft(): the result equals width - floorLeft(y), and the two must stay
    // in step.
    const float t = (FLOOR_HIGH - y) / (FLOOR_HIGH - FLOOR_NEAR_EDGE);
    return width - FLOOR_FAR_INSET + FLOOR_SLANT * t;
}

bool ZIB::isOnFloor(zen::Vec2 p, float width) {
    // The edges count as floor, so a point that isOutWater() has moved onto an edge is accepted.
    return p.y >= FLOOR_LOW && p.y <= FLOOR_HIGH && p.x >= floorLeft(p.y) && p.x <= floorRight(p.y, width);
}

bool ZIB::isOutWater(zen::Vec2& p) const {
    bool changed = false;
    // The height is corrected first, because the left and right limits depend on it. The point is
    // changed in place, and the result tells whether it had to move.
    if (p.y < FLOOR_LOW) {
        p.y = FLOOR_LOW;
        changed = true;
    } else if (p.y > FLOOR_HIGH) {
        p.y = FLOOR_HIGH;
        changed = true;
    }
    const float left = floorLeft(p.y), right = floorRight(p.y, winSize.width);
    if (p.x < left) {
        p.x = left;
        changed = true;
    } else if (p.x > right) {
        p.x = right;
        changed = true;
    }
    return changed;
}

zen::Vec2 ZIB::computePoint(zen::Vec2 limit) const {
    // A limit of y 0 means the whole floor. Only the height of the limit is used.
    const int top = limit.y == 0 ? static_cast<int>(FLOOR_HIGH) : static_cast<int>(limit.y);
    const float y = static_cast<float>(Utils::getRand(static_cast<int>(FLOOR_LOW), top));
    // Whole points inside both edges: truncating the left edge would step off the floor.
    const float x = static_cast<float>(Utils::getRand(static_cast<int>(std::ceil(floorLeft(y))),
                                                      static_cast<int>(floorRight(y, winSize.width))));
    return zen::Vec2(x, y);
}

zen::Vec2 ZIB::generatePointAwayFrom(zen::Vec2 from) const {
    // Points are drawn again until one lies at least MIN_WALK away. The loop ends only if the
    // floor is large enough to have such a point, so MIN_WALK must stay well below its size.
    zen::Vec2 p = computePoint(zen::Vec2());
    while ((p - from).length() < MIN_WALK) p = computePoint(zen::Vec2());
    return p;
}

void ZIB::setFaceDir(bool right) {
    // One set of side pictures serves both directions: unflipped for right, mirrored for left.
    setFlipX(!right);
}

void ZIB::stopAllAnim() {
    // Only the tagged picture actions stop. An untagged move goes on, and so does the aura, which
    // runs its actions on its own node.
    for (int tag : {TAG_DANCE, TAG_GO, TAG_SIDE, TAG_DEATH}) stopActionByTag(tag);
}

void ZIB::runAnim(zen::Action* anim, int tag) {
    // The stored action stays unused as a master, and the tag lets stopAllAnim() find the running
    // copy.
    zen::Action* copy = anim->copy();
    copy->setTag(tag);
    currentAction = runAction(copy);
}

void ZIB::playZib() {
    stopAllAnim();
    setFaceDir(true);
    // Unlike the other play methods this also ends any movement, so go() has to pick the picture
    // before it starts the walk.
    stopAllActions();
    runAnim(danceAction, TAG_DANCE);
}

void ZIB::playZibGo() {
    stopAllAnim();
    setFaceDir(true);
    runAnim(goAction, TAG_GO);
}

void ZIB::playZibRight() {
    stopAllAnim();
    setFaceDir(true);
    runAnim(sideAction, TAG_SIDE);
}

void ZIB::playZibLeft() {
    stopAllAnim();
    setFaceDir(false);
    runAnim(sideAction, TAG_SIDE);
}

void ZIB::start() {
    if (dead) return;
    sliding = false;
    unschedule(ZEN_TIMER(ZIB::checkOut));
    // go() stores its destination here before the hero arrives, so after an interruption the real
    // position must be read again.
    homePoint = getPosition();
    setFaceDir(true);
    stopAllActions();
    if (firstStart) {
        firstStart = false;
        runAnim(danceAction, TAG_DANCE);
        // The first start dances for 1 s, then next() plays the walk for 1.5 s on the spot, so the
        // first move comes after 2.5 s.
        scheduleOnce(ZEN_TIMER(ZIB::next), 1.0f);
        return;
    }
    if (Utils::getRand(0, 1) == 1)
        runAnim(danceAction, TAG_DANCE);
    else
        runAnim(goAction, TAG_GO);
    // Later starts wait 5 s in place, with an even chance of either picture, before the hero
    // wanders off.
    scheduleOnce(ZEN_TIMER(ZIB::doStart), 5.0f);
}

void ZIB::next(float) {
    if (dead) return;
    homePoint = getPosition();
    setFaceDir(true);
    stopAllActions();
    runAnim(goAction, TAG_GO);
    scheduleOnce(ZEN_TIMER(ZIB::doStart), 1.5f);
}

void ZIB::doStart(float) {
    if (dead) return;
    // The home point is refreshed because go() measures the minimum walk and picks the facing from
    // it.
    homePoint = getPosition();
    go();
}

void ZIB::go() {
    if (dead) return;
    const zen::Vec2 target = generatePointAwayFrom(homePoint);
    // Of the six draws, 0 and 1 show the walk, 2 and 3 the dance, and 4 and 5 the side view facing
    // the destination.
    const int r = Utils::getRand(0, 5);
    if (r <= 1)
        playZibGo();
    else if (r <= 3)
        playZib();
    else if (target.x > homePoint.x)
        playZibRight();
    else
        playZibLeft();
    // Set in advance, as the next go() runs on arrival and starts from this point.
    homePoint = target;
    LevelData6* level = Singleton<GameInfo>::instance()->getLevel6();
    const float seconds = level ? level->getHeroWalkTime() : 3.0f;
    // The closing call begins the next walk, so the wandering goes on until stopAllActions() cuts
    // the chain.
    runAction(zen::Sequence::create(
        {zen::Spawn::create(
             {zen::MoveTo::create(seconds, target),
              zen::ScaleTo::create(seconds, computeScale(target) * computeLevelScale(sizeClass))}),
         zen::Call::create([this] { go(); })}));
}

void ZIB::stopAtPoint(zen::Vec2 point) {
    if (dead) return;
    touchPoint = point;
    // The place and time of the touch are kept so that startFromPoint() can work out the speed on
    // release.
    touchTime = Utils::millionSecondNow();
    setOpacity(255);
    stopAllActions();
    // A walk still pending from the last start would carry the hero away from under the finger.
    unschedule(ZEN_TIMER(ZIB::next));
    unschedule(ZEN_TIMER(ZIB::doStart));
    // So would a slide's edge check, which restarts the hero when the slide it watched is gone.
    sliding = false;
    unschedule(ZEN_TIMER(ZIB::checkOut));
}

void ZIB::startFromPoint(zen::Vec2 point) {
    if (dead) return;
    // Measured from what stopAtPoint() stored, so that method must have run first for the same
    // touch.
    const zen::Vec2 delta = point - touchPoint;
    long elapsed = Utils::millionSecondNow() - touchTime;
    const float length = delta.length();
    // Leaving here for short moves also means that the division by length below never meets zero.
    if (length < kFlickMin) {
        start();
        return;
    }
    const zen::Vec2 direction(delta.x / length, delta.y / length);
    touchPoint = zen::Vec2();
    touchTime = -1;
    // Press and release in the same millisecond would divide by zero; 200 ms stands in.
    if (elapsed <= 0) elapsed = 200;
    // Points per second: 60 points in 150 ms give 400 and a slide of 20, while 60 points in 100 ms
    // give 600, whose 120 is cut to 80. Anything under 300 slides 10.
    const float speed = length / static_cast<float>(elapsed) * 1000.0f;
    float distance = 10;
    if (speed >= 500)
        distance = std::min(speed * 0.2f, 80.0f);
    else if (speed >= 300)
        distance = 20;
    runAction(zen::Sequence::create(
        {zen::EaseSineOut::create(zen::MoveBy::create(kSlideSeconds, direction * distance)),
         zen::Call::create([this] { start(); })}));
    // The flag goes with the edge check: it is set when the timer starts and cleared by start(),
    // stopAtPoint(), checkOut() and playZibHit().
    if (!sliding) {
        sliding = true;
        schedule(ZEN_TIMER(ZIB::checkOut), kSlideCheck);
    }
}

void ZIB::checkOut(float) {
    if (!sliding) {
        // The slide ended and its start has already run.
        unschedule(ZEN_TIMER(ZIB::checkOut));
        return;
    }
    zen::Vec2 p = getPosition();
    // isOutWater() has moved p to the nearest limit; while nothing had to move, the slide simply
    // goes on.
    if (!isOutWater(p)) return;
    sliding = false;
    // Placed back on the floor before start(), which takes its home point from the position and
    // stops the rest of the slide.
    setPosition(p);
    unschedule(ZEN_TIMER(ZIB::checkOut));
    start();
}

void ZIB::dowudi() {
    if (dead) return;
    invincible = true;
    // Given again, the invincibility starts over rather than ending with the earlier one.
    aura->stopActionByTag(TAG_AURA_SHOW);
    aura->setVisible(true);
    // The aura is shown for 3 s and blinks for 2 s, so the invincibility lasts 5 s from the latest
    // call.
    zen::Action* shown =
        zen::Sequence::create({zen::Show::create(), zen::Delay::create(3.0f), zen::Blink::create(2.0f, 3),
                               zen::Call::create([this] { dobududi(); })});
    shown->setTag(TAG_AURA_SHOW);
    aura->runAction(shown);
}

void ZIB::dobududi() {
    if (dead) return;
    // Also covers a call before the time is up: the pending sequence must not blink the aura
    // again.
    aura->stopActionByTag(TAG_AURA_SHOW);
    aura->setVisible(false);
    invincible = false;
}

void ZIB::playZibHit() {
    if (dead) return;
    // Set first, because the walking, touch and invincibility methods return at once when it is
    // set, so nothing can restart the hero during the death animation.
    dead = true;
    invincible = false;
    sliding = false;
    unscheduleAllSelectors();
    stopAllActions();
    // Hidden directly, since dobududi() does nothing once dead is set.
    aura->setVisible(false);
    zen::Action* death = deathAction->copy();
    death->setTag(TAG_DEATH);
    currentAction = death;
    // The removal is a step after the animation, so the hero stays in the scene until its last
    // frame has played.
    runAction(zen::Sequence::create(
        {static_cast<zen::FiniteTimeAction*>(death),
         zen::Call::create(std::function<void(zen::Node*)>([this](zen::Node* node) { doRemove(node); }))}));
}

void ZIB::doRemove(zen::Node* node) {
    if (!node) return;
    // The action that calls this runs on the node: it stays alive until the frame ends.
    node->retain();
    node->autorelease();
    node->removeFromParent(true);
}

void ZIB::draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) {
    // Lifting affects the drawing only; the position, and with it the floor tests, stays the same.
    if (!lifted) {
        zen::Sprite::draw(renderer, nodeToWorld);
        return;
    }
    // The shadow stays on the floor under the feet; the picture rises over it.
    if (zen::SpriteFrame* shadow = zen::FrameCache::shared().findFrame("pop/shadow.png")) {
        const zen::Size size = shadow->getRectSize();
        // The shadow is 0.8 of the hero's width and keeps its own proportions: a hero 100 wide and
        // a 60 x 30 shadow give 80 x 40. The max() avoids dividing by a zero width.
        const float width = contentSize.width * 0.8f,
                    height = width * size.height / std::max(1.0f, size.width);
        renderer.drawTexture(shadow->getTexture(), shadow->getPixelRect(), shadow->isRotated(), nodeToWorld,
                             zen::Rect((contentSize.width - width) / 2, -height / 3, width, height),
                             zen::Color4(255, 255, 255, opacity), false);
    }
    zen::Affine raised = nodeToWorld;
    const float lift = 9.0f;
    // c and d are the node's own up direction in world space, so the lift turns and scales with
    // the hero: at scale 0.4 the 9 points become 3.6.
    raised.tx += nodeToWorld.c * lift;
    raised.ty += nodeToWorld.d * lift;
    zen::Sprite::draw(renderer, raised);
}
