// The pattern the modal dialogs share: one process-wide instance that lives across scene changes,
// joins the running scene when shown, claims every touch while there and leaves when hidden.
#pragma once

#include <vector>

#include "common/Button.h"
#include "engine/actions_instant.h"
#include "engine/layer.h"
#include "engine/touch.h"

namespace zen {
class Label;
class Sprite;
}  // namespace zen

/// A dialog callback: a member function of a target (not owned) without arguments.
struct DiagCallBack {
    zen::Object* target = nullptr;
    zen::CallSelector function = nullptr;

    void set(zen::Object* owner, zen::CallSelector handler) {
        target = owner;
        function = handler;
    }
    void clear() { set(nullptr, nullptr); }
    bool isSet() const { return target && function; }
    /// Calls it if set (the callback stays set).
    void call() const {
        if (isSet()) (target->*function)();
    }
};

class ModalDiag : public zen::Layer, public zen::TargetedTouchHandler {
  public:
    /// True from show until the dialog has slid out and left the scene.
    bool isShown() const { return shown; }
    /// The veil behind the panel (a child).
    zen::ColorLayer* getDimLayer() const { return dim; }
    /// The message label (a child; may be null).
    zen::Label* getTextLabel() const { return label; }

    /// Claims every touch and hands its start to the dialog's own buttons, in their order.
    bool onTouchBegan(zen::Touch* touch) override;
    /// Hands the end of the touch to the dialog's own buttons, in their order.
    void onTouchEnded(zen::Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void describe(Json::Value& out) const override;

  protected:
    /// Records the window size and adds the veil (black, transparent) of W x 2H at (0, -H).
    bool initDiag();
    /// Keeps the instance alive across scene changes (one extra reference), hidden.
    void keepAlive();
    /// The panel picture at the window's centre; its rectangle (or a stand-in when missing) is
    /// where buttons and text go.
    zen::Rect addPanel();
    /// The red message label, wrapped in 3/4 x 2/3 of the panel, at its centre.
    zen::Label* addText(const zen::Rect& panel, float fontSize);
    /// A button of the dialog at `position`, calling `handler` on this dialog; null when its picture
    /// is missing. Buttons receive touches through the dialog in the order they were added; `name`
    /// labels its state in the dump.
    Button* addButton(const char* name, const char* normalFrame, const char* pressedFrame,
                      BtnCallback handler, zen::Vec2 position);
    /// Starts showing: false (nothing changes) while shown or when no scene runs; otherwise sets the
    /// shown flag.
    bool beginShow();
    /// Joins the running scene (the touch handler is registered on entering it).
    void joinScene();
    /// Slides in from the top in `seconds` while the veil darkens, and joins the running scene.
    void slideIn(float seconds);
    /// Lightens the veil and slides up out of the window, then calls `done` on this dialog.
    void slideOut(zen::CallSelector done);
    /// Leaves the scene (dropping a slide still running) and clears the shown flag.
    void removeSelf();
    /// When shown: slides out, then leaves the scene.
    void slideOutAndRemove();
    /// The scene holding the dialog was replaced while the dialog was up (not hidden).
    virtual void onSceneWentAway() {}

    zen::ColorLayer* dim = nullptr;  // child
    zen::Label* label = nullptr;     // child
    std::vector<Button*> buttons;    // children, in touch order
    std::vector<const char*> buttonNames;
    zen::Size winSize;
    bool shown = false;
};

/// The single instance of a dialog class, created on first use.
template <class T>
T* sharedDiagInstance(T*& slot) {
    if (!slot) slot = zen::createAutoreleased<T>();
    return slot;
}
