// The program's push button: a sprite that shows a pressed frame while held and calls its owner when
// a touch that began on it is lifted on it.
#pragma once

#include "engine/sprite.h"
#include "engine/touch.h"

namespace zen {
class SpriteFrame;
}

/// A button handler: a member function of the target taking the button's data pointer.
using BtnCallback = void (zen::Object::*)(void*);
/// Casts a handler of the owner's class, e.g. BUTTON_HANDLER(MenuView::onBtnStart).
#define BUTTON_HANDLER(method) static_cast<BtnCallback>(&method)

class Button : public zen::Sprite, public zen::TargetedTouchHandler {
  public:
    /// A button showing `normalFrame` at rest and `pressedFrame` (may be missing or null) while held;
    /// null when the rest frame is missing. The target is not retained; data is passed to the handler.
    static Button* createButton(const char* normalFrame, const char* pressedFrame, zen::Object* target,
                                BtnCallback callback, void* data);
    /// The plain init() stays callable beside the overloads below.
    using zen::Sprite::init;
    bool init(const char* normalFrame, const char* pressedFrame, zen::Object* target, BtnCallback callback,
              void* data);
    ~Button() override;

    /// A disabled button ignores new touches; a press already held still fires.
    void setEnable(bool value) { enabled = value; }
    bool isEnable() const { return enabled; }
    /// True from a touch that began inside until the touch leaves the button or ends.
    bool isPressed() const { return pressed; }
    /// Forgets a press being held (its release will not fire) and shows the rest frame.
    void cancelPress();
    void setBtnData(void* value) { data = value; }
    void* getBtnData() const { return data; }
    /// Replaces the rest frame and shows it at once.
    void setSelectedImage(const char* frameName);
    /// Replaces the pressed frame; shown from the next press.
    void setDisabledImage(const char* frameName);
    /// Whether the touch lies on the button's picture (in its own space, edges included).
    bool containsTouchLocation(zen::Touch* touch) const;

    bool onTouchBegan(zen::Touch* touch) override;
    void onTouchMoved(zen::Touch* touch) override;
    void onTouchEnded(zen::Touch* touch) override;
    void onTouchCancelled(zen::Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void describe(Json::Value& out) const override;

  private:
    zen::SpriteFrame* normalFrame = nullptr;   // retained
    zen::SpriteFrame* pressedFrame = nullptr;  // retained; may be null
    zen::Object* target = nullptr;             // not owned
    BtnCallback callback = nullptr;
    void* data = nullptr;
    bool pressed = false;
    bool enabled = true;
};
