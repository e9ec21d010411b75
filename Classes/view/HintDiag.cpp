// The hint dialog's showing, dismissal and follow-up action.
#include "view/HintDiag.h"

#include "common/Singleton.h"
#include "engine/action.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "view/data/GameInfo.h"
#include "view/data/Lang.h"

namespace {

// The finger touches a little above the plate's centre, so that the hand below stays on the plate.
constexpr float kTipRise = 12;
// The fingertip, as a fraction of the finger picture (from the bottom left): it is the touch point.
const zen::Vec2 kFingertip(0.42f, 0.93f);
// How far the finger travels from the plate's centre, design points.
constexpr float kReach = 14;

const char* gestureName(HINT_GESTURE gesture) {
    switch (gesture) {
        case GESTURE_SWIPE:
            return "swipe";
        case GESTURE_HOLD:
            return "hold";
        case GESTURE_TAP:
            return "tap";
        case GESTURE_DRAG:
            return "drag";
        default:
            return "none";
    }
}

}  // namespace

HintDiag* HintDiag::instance = nullptr;

HintDiag* HintDiag::sharedDiag() {
    return sharedDiagInstance(instance);
}

bool HintDiag::init() {
    if (!initDiag()) return false;
    const zen::Rect panel = addPanel();
    addText(panel, 16)->setString(Lang::r_l_buy_skill_ok ? Lang::r_l_buy_skill_ok : "");
    initGesture(panel);
    keepAlive();
    return true;
}

HintDiag::~HintDiag() {
    zen::releaseAndClear(followNode);
    zen::releaseAndClear(followAction);
    if (instance == this) instance = nullptr;
}

void HintDiag::show(const char* text, zen::Node* node, zen::Action* action, HINT_GESTURE shown) {
    if (!beginShow()) return;
    zen::assignRetained(followNode, node);
    zen::assignRetained(followAction, action);
    label->setString(text ? text : "");
    if (shown == GESTURE_OF_GAME) shown = gestureOfGame(Singleton<GameInfo>::instance()->getCheckPoint());
    playGesture(shown);
    slideIn(0.3f);
}

HINT_GESTURE HintDiag::gestureOfGame(int checkPoint) {
    const GameDef* game = findGameDef(checkPoint);
    return game ? game->gesture : GESTURE_NONE;
}

void HintDiag::initGesture(const zen::Rect& panel) {
    zen::Sprite* plate = zen::Sprite::createWithFrameName("gameui/hint_plate.png");
    finger = zen::Sprite::createWithFrameName("gameui/finger.png");
    if (!plate || !finger) {
        finger = nullptr;
        return;
    }
    gesturePlate = plate;
    // On the panel's right edge, beside the text's box.
    plate->setPosition(panel.maxX(), panel.midY());
    addChild(plate, 1);
    const zen::Vec2 centre(plate->getContentSize().width / 2, plate->getContentSize().height / 2 + kTipRise);
    ring = zen::Sprite::createWithFrameName("gameui/finger_ring.png");
    if (ring) {
        ring->setPosition(centre);
        plate->addChild(ring);
    }
    finger->setAnchorPoint(kFingertip);
    finger->setPosition(centre);
    plate->addChild(finger, 1);
}

void HintDiag::playGesture(HINT_GESTURE shown) {
    gesture = finger ? shown : GESTURE_NONE;
    if (!gesturePlate) return;
    gesturePlate->setVisible(gesture != GESTURE_NONE);
    const zen::Size plate = gesturePlate->getContentSize();
    const zen::Vec2 centre(plate.width / 2, plate.height / 2 + kTipRise);
    const zen::Vec2 left(centre.x - kReach, centre.y), right(centre.x + kReach, centre.y);
    finger->stopAllActions();
    finger->setScale(1);
    finger->setPosition(centre);
    if (ring) {
        ring->stopAllActions();
        ring->setVisible(false);
        ring->setScale(1);
        ring->setOpacity(255);
        ring->setPosition(centre);
    }
    zen::IntervalAction* hand = nullptr;
    zen::IntervalAction* touch = nullptr;
    switch (gesture) {
        case GESTURE_SWIPE:
            // Left and right, the way ZIB is moved from lane to lane.
            finger->setPosition(left);
            hand = zen::Sequence::create(
                {zen::EaseOut::create(zen::MoveTo::create(0.45f, right), 2), zen::Delay::create(0.25f),
                 zen::EaseOut::create(zen::MoveTo::create(0.45f, left), 2), zen::Delay::create(0.25f)});
            break;
        case GESTURE_HOLD:
            // Pressed for a second while the ring grows like the power bar, then let go.
            hand = zen::Sequence::create({zen::ScaleTo::create(0.1f, 0.9f), zen::Delay::create(1.0f),
                                          zen::ScaleTo::create(0.1f, 1.0f), zen::Delay::create(0.5f)});
            touch = zen::Sequence::create({zen::ScaleTo::create(0.1f, 0.2f), zen::Show::create(),
                                           zen::ScaleTo::create(1.0f, 1.0f), zen::Hide::create(),
                                           zen::Delay::create(0.6f)});
            break;
        case GESTURE_TAP:
            // A quick touch, the ring bursting from it.
            finger->setPosition(centre.x, centre.y + 5);
            hand = zen::Sequence::create({zen::MoveTo::create(0.12f, centre), zen::Delay::create(0.08f),
                                          zen::MoveTo::create(0.12f, zen::Vec2(centre.x, centre.y + 5)),
                                          zen::Delay::create(0.6f)});
            touch = zen::Sequence::create(
                {zen::Delay::create(0.12f), zen::ScaleTo::create(0.01f, 0.3f),
                 zen::FadeTo::create(0.01f, 255), zen::Show::create(),
                 zen::Spawn::create({zen::ScaleTo::create(0.35f, 1.0f), zen::FadeOut::create(0.35f)}),
                 zen::Hide::create(), zen::Delay::create(0.43f)});
            break;
        case GESTURE_DRAG: {
            // Pressed, carried from one corner to the other with the ring under it, let go, again.
            const zen::Vec2 from(centre.x - kReach, centre.y - 8), to(centre.x + kReach, centre.y + 6);
            finger->setPosition(from);
            hand = zen::Sequence::create({zen::ScaleTo::create(0.1f, 0.9f), zen::MoveTo::create(0.8f, to),
                                          zen::ScaleTo::create(0.1f, 1.0f), zen::Delay::create(0.3f),
                                          zen::MoveTo::create(0.01f, from), zen::Delay::create(0.2f)});
            if (ring) ring->setPosition(from);
            touch = zen::Sequence::create({zen::ScaleTo::create(0.01f, 0.5f), zen::Delay::create(0.09f),
                                           zen::Show::create(), zen::MoveTo::create(0.8f, to),
                                           zen::Hide::create(), zen::Delay::create(0.4f),
                                           zen::MoveTo::create(0.01f, from), zen::Delay::create(0.2f)});
            break;
        }
        default:
            return;
    }
    finger->runAction(zen::RepeatForever::create(hand));
    if (ring && touch) ring->runAction(zen::RepeatForever::create(touch));
}

void HintDiag::hide() {
    if (shown) slideOut(ZEN_CALL(HintDiag::doRemove));
}

void HintDiag::doRemove() {
    // Handed over during this frame's action update, so it first runs in the next frame, as an
    // action of its node.
    if (followNode && followAction)
        zen::Director::shared().getActionManager().addAction(followAction, followNode, false);
    removeSelf();
}

bool HintDiag::onTouchBegan(zen::Touch*) {
    hide();
    return true;
}

void HintDiag::onExit() {
    // Handed over or not, the follow-up is dropped once the dialog leaves (its scene may be gone).
    zen::releaseAndClear(followNode);
    zen::releaseAndClear(followAction);
    ModalDiag::onExit();
}

void HintDiag::describe(Json::Value& out) const {
    ModalDiag::describe(out);
    out["hasFollowUp"] = followNode != nullptr && followAction != nullptr;
    out["gesture"] = gestureName(gesture);
}
