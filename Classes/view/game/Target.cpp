// Game 7's targets: dance, depth steps, life, flinch, invincibility and death.
#include "view/game/Target.h"

#include <cstdio>

#include "common/PopLabel.h"
#include "common/SpriteOutline.h"
#include "common/Utils.h"
#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "view/data/LevelData7.h"
#include "view/game/FieldSprites.h"
#include "view/game/GameHud.h"

namespace {

// Animates one character on two levels: the body sprite dances, walks or flinches, while the node
// itself moves and scales between three depths. Aura and life label hang on the body when init
// ends. Tags let a new action replace the running one of its sort, and closing callbacks bring the
// body back to its dance, end the invincibility or remove the node. Losing the last life only
// marks the target dead; leaving starts with doDie.
enum ActionTag { TAG_BODY = 1, TAG_AURA, TAG_DEPTH };

struct KindLook {
    const char* body;
    const char* dance;
    int danceFrames;
    const char* walk;
    int walkFrames;
    const char* hit;
};

// Indexed by kind, so the rows must stay in the order of KIND_PINK, KIND_HERO and KIND_BLACK.
const KindLook kLooks[] = {
    {"pink/girl_pink_01.png", "pink/girl_pink", 11, "pink/girl_pink", 11, "pinkhit/pink_hit"},
    {"zib_01.png", "zib", 12, "go/zib_go", 11, "hit/zib_hit"},
    {"black/girl_black_01.png", "black/girl_black", 11, "black/girl_black", 11, "blackhit/black_hit"},
};

const float kGirlScales[Target::DEPTH_COUNT] = {0.6f, 0.8f, 1.0f};
const float kHeroScales[Target::DEPTH_COUNT] = {0.5f, 0.6562f, 0.7343f};

zen::IntervalAction* animate(const char* name, int frames) {
    return Utils::getAnimate(name, frames, 12.0f, 1);
}

}  // namespace

Target* Target::create(int kind, LevelData7* difficulty) {
    return zen::createAutoreleased<Target>(kind, difficulty);
}

bool Target::init(int targetKind, LevelData7* record) {
    if (!zen::Node::init()) return false;
    // An unknown kind becomes the hero, which keeps the index into the table of looks in range.
    kind = targetKind >= KIND_PINK && targetKind <= KIND_BLACK ? targetKind : KIND_HERO;
    depth = 2;
    invincible = dead = false;
    direction = -1;
    difficulty = record;
    life = record ? (kind == KIND_HERO ? record->getMiddleTargetLife() : record->getTargetLife()) : 10;
    winSize = zen::Director::shared().getWinSize();

    // This creates the body, which the content size, the aura and the label below all depend on.
    initAnim();
    playNormal();
    setContentSize(body->getContentSize());

    const float W = winSize.width;
    const zen::Vec2 pink[DEPTH_COUNT] = {{186, 195}, {179, 186}, {150, 165}};
    for (int d = 0; d < DEPTH_COUNT; ++d) {
        if (kind == KIND_PINK) depthPoints[d] = pink[d];
        // The black girl mirrors the pink one: on a screen 480 wide, the near point x = 150
        // becomes 330.
        if (kind == KIND_BLACK) depthPoints[d] = zen::Vec2(W - pink[d].x, pink[d].y);
    }
    if (kind == KIND_HERO) {
        depthPoints[0] = zen::Vec2(W / 2, 195);
        depthPoints[1] = zen::Vec2(W / 2, 190);
        depthPoints[2] = zen::Vec2(W / 2, 165);
    }
    setPosition(depthPoints[depth]);
    setScale(computeScale(getPositionY()));

    const zen::Size bodySize = body->getContentSize();
    aura = zen::Sprite::createWithFrameName("zibef/zib_ef_01.png");
    // An empty sprite keeps the aura non-null, so later code uses it without a test.
    if (!aura) aura = zen::Sprite::create();
    aura->setPosition(bodySize.width / 2, bodySize.height - 15);
    // The frames run for ever, even while hidden; invincibility only switches the visibility.
    aura->runAction(zen::RepeatForever::create(animate("zibef/zib_ef", 3)));
    aura->setVisible(false);
    body->addChild(aura);

    // This text gives the label a height to be placed by; updateLabel then writes the real life.
    lifeLabel = zen::Label::create("10", "fonts/hylxtj.ttf", 25);
    lifeLabel->setColor(zen::Color3(255, 0, 0));
    // Half the height is cut to a whole number: a height of 29 gives 14, not 14.5.
    lifeLabel->setPosition(
        bodySize.width / 2,
        static_cast<float>(static_cast<int>(lifeLabel->getContentSize().height / 2)) + bodySize.height);
    body->addChild(lifeLabel);
    GameHud::markNumber(lifeLabel, "pop/heart.png");
    updateLabel();
    return true;
}

void Target::initAnim() {
    const KindLook& look = kLooks[kind];
    body = zen::Sprite::createWithFrameName(look.body);
    if (!body) body = zen::Sprite::create();
    addChild(body);
    // The hero stays readable where he dances in front of a girl.
    if (kind == KIND_HERO) SpriteOutline::attach(body);
    // The dance: as drawn, then mirrored, for ever.
    zen::IntervalAction* dance = animate(look.dance, look.danceFrames);
    // The mirrored half needs an action object of its own, hence the copy. These prepared actions
    // are patterns: restartBody runs copies of them.
    danceAction = static_cast<zen::Action*>(zen::RepeatForever::create(zen::Sequence::create(
        {dance, zen::FlipX::create(true), static_cast<zen::FiniteTimeAction*>(dance->copy()),
         zen::FlipX::create(false)})));
    walkAction = static_cast<zen::Action*>(zen::RepeatForever::create(animate(look.walk, look.walkFrames)));
    hitAction = static_cast<zen::Action*>(
        zen::Sequence::create({animate(look.hit, 6), zen::Call::create([this] { playNormal(); })}));
}

float Target::computeScale(float) const {
    if (depth < 0 || depth >= DEPTH_COUNT) return 1.0f;
    if (kind == KIND_HERO) return kHeroScales[depth];
    return kGirlScales[depth];
}

namespace {

void restartBody(zen::Sprite* body, zen::Action* prepared) {
    if (!body || !prepared) return;
    // The old action must stop first, or two would set the body's frames at once. The flip is
    // reset because the dance may have been cut off in its mirrored half.
    body->stopActionByTag(TAG_BODY);
    body->setFlipX(false);
    zen::Action* copy = prepared->copy();
    copy->setTag(TAG_BODY);
    body->runAction(copy);
}

}  // namespace

void Target::playNormal() {
    restartBody(body, danceAction);
}

void Target::playGo() {
    restartBody(body, walkAction);
}

void Target::playHit() {
    restartBody(body, hitAction);
}

void Target::nextLevel() {
    // From depth 2 with direction -1 the steps give 1, then 0; the next gives -1, which is turned
    // into 1 with direction 1. Then comes 2, and 3 turns back to 1 in the same way, so neither end
    // is held twice.
    depth += direction;
    if (depth > 2) {
        depth = 1;
        direction = -1;
    } else if (depth < 0) {
        depth = 1;
        direction = 1;
    }
    playGo();
    // A step still under way is dropped with its closing playNormal, so it cannot pull against the
    // new move or cut the new walk short.
    stopActionByTag(TAG_DEPTH);
    // The depth has already changed, so point and scale are both those of the new depth.
    zen::Action* step = zen::Sequence::create(
        {zen::Spawn::create({zen::MoveTo::create(0.5f, depthPoints[depth]),
                             zen::ScaleTo::create(0.5f, computeScale(depthPoints[depth].y))}),
         zen::Call::create([this] { playNormal(); })});
    step->setTag(TAG_DEPTH);
    runAction(step);
}

int Target::reduceLife(int n) {
    life -= n;
    // Life 3 minus 5 gives -2, which is stored and returned as 0.
    if (life <= 0) {
        life = 0;
        dead = true;
    }
    updateLabel();
    pop::bounce(lifeLabel);
    return life;
}

void Target::updateLabel() {
    // Room for any 32-bit int: the longest, -2147483648, takes 11 characters and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", life);
    lifeLabel->setString(text);
}

void Target::dowudi() {
    if (dead) return;
    invincible = true;
    // Given again, the invincibility starts over instead of ending with the earlier one.
    aura->stopActionByTag(TAG_AURA);
    aura->setOpacity(255);
    // Show comes first because a blink stopped halfway may have left the aura hidden. The delay
    // and the blink add up to the 5 seconds.
    zen::Action* shown =
        zen::Sequence::create({zen::Show::create(), zen::Delay::create(3.0f), zen::Blink::create(2.0f, 3),
                               zen::Call::create([this] { dobuwudi(); })});
    shown->setTag(TAG_AURA);
    aura->runAction(shown);
}

void Target::dobuwudi() {
    // A target that died while invincible keeps its flag and aura as they are until it leaves.
    if (dead) return;
    aura->setVisible(false);
    invincible = false;
}

void Target::doDie() {
    runAction(
        zen::Sequence::create({zen::Blink::create(0.9f, 3), zen::Call::create([this] { doRemove(); })}));
}

void Target::doRemove() {
    // The blink that calls us runs on this node.
    field::removeLater(this);
}

void Target::onExit() {
    // Once these are null, restartBody returns at once, so a late playNormal or playHit does
    // nothing.
    danceAction.reset();
    hitAction.reset();
    walkAction.reset();
    zen::Node::onExit();
}
