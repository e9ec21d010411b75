// Button touch handling: press, slide off, release on the picture, with the engine's touch dispatcher.
#include "common/Button.h"

#include "common/Singleton.h"
#include "common/SoundUtils.h"
#include "engine/director.h"
#include "engine/sprite_frame.h"

namespace {

// Buttons come after any handler with a lower number (the dialogs use -1001) and before every layer.
constexpr int kButtonPriority = 1;

zen::SpriteFrame* frameOrNull(const char* name) {
    return name ? zen::FrameCache::shared().getFrame(name) : nullptr;
}

// The frames are retained too, so a sheet unloaded under a live button cannot leave it dangling.
void keepFrame(zen::SpriteFrame*& slot, zen::SpriteFrame* frame) {
    zen::assignRetained(slot, frame);
}

}  // namespace

Button* Button::createButton(const char* normalFrame, const char* pressedFrame, zen::Object* target,
                             BtnCallback callback, void* data) {
    return zen::createAutoreleased<Button>(normalFrame, pressedFrame, target, callback, data);
}

bool Button::init(const char* normalName, const char* pressedName, zen::Object* owner, BtnCallback handler,
                  void* value) {
    if (!normalName || !initWithFrameName(normalName)) return false;
    keepFrame(normalFrame, getDisplayFrame());
    keepFrame(pressedFrame, frameOrNull(pressedName));
    target = owner;
    callback = handler;
    data = value;
    enabled = true;
    return true;
}

Button::~Button() {
    zen::releaseAndClear(normalFrame);
    zen::releaseAndClear(pressedFrame);
    zen::TouchDispatcher& dispatcher = zen::Director::shared().getTouchDispatcher();
    if (dispatcher.hasHandler(static_cast<zen::TargetedTouchHandler*>(this)))
        dispatcher.removeHandler(static_cast<zen::TargetedTouchHandler*>(this));
}

void Button::setSelectedImage(const char* frameName) {
    keepFrame(normalFrame, frameOrNull(frameName));
    if (normalFrame) setDisplayFrame(normalFrame);
}

void Button::setDisabledImage(const char* frameName) {
    keepFrame(pressedFrame, frameOrNull(frameName));
}

bool Button::containsTouchLocation(zen::Touch* touch) const {
    const zen::Vec2 local = convertToNodeSpaceAR(touch->getLocation());
    const zen::Vec2 anchor = getAnchorPointInPoints();
    const zen::Size size = getTextureRect().size;
    return zen::Rect(-anchor.x, -anchor.y, size.width, size.height).containsPoint(local);
}

bool Button::onTouchBegan(zen::Touch* touch) {
    if (!enabled) return false;
    pressed = false;
    if (!isVisible() || !containsTouchLocation(touch)) return false;
    if (pressedFrame) setDisplayFrame(pressedFrame);
    pressed = true;
    return true;
}

void Button::onTouchMoved(zen::Touch* touch) {
    // Once the finger has left, coming back does not arm the press again.
    if (isVisible() && !containsTouchLocation(touch)) pressed = false;
}

void Button::onTouchEnded(zen::Touch* touch) {
    if (!isVisible()) {
        pressed = false;
        return;
    }
    if (normalFrame) setDisplayFrame(normalFrame);
    // Every end clears the press (before the call: the handler may remove and so free this button),
    // so a press released off the button cannot fire later through a dialog's forwarded touches.
    const bool fire = pressed && containsTouchLocation(touch);
    pressed = false;
    if (!target || !callback || !fire) return;
    Singleton<SoundUtils>::instance()->playActionEffect(SOUND_BUTTON);
    (target->*callback)(data);
}

void Button::cancelPress() {
    if (!pressed) return;
    pressed = false;
    if (normalFrame) setDisplayFrame(normalFrame);
}

void Button::onTouchCancelled(zen::Touch* touch) {
    if (isVisible() && containsTouchLocation(touch) && normalFrame) setDisplayFrame(normalFrame);
    pressed = false;
}

void Button::onEnter() {
    zen::Sprite::onEnter();
    zen::Director::shared().getTouchDispatcher().addTargetedHandler(this, kButtonPriority, true);
}

void Button::onExit() {
    zen::Director::shared().getTouchDispatcher().removeHandler(static_cast<zen::TargetedTouchHandler*>(this));
    zen::Sprite::onExit();
}

void Button::describe(Json::Value& out) const {
    zen::Sprite::describe(out);
    out["enabled"] = enabled;
    out["pressed"] = pressed;
}
