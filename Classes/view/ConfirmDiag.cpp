// The confirm dialog's buttons, showing, hiding and the order of its callback.
#include "view/ConfirmDiag.h"

#include "engine/label.h"
#include "view/data/Lang.h"

// Runs the shared confirm dialog in two forms, which differ in when the callback comes. In the
// two-button form confirm calls it while the dialog is still up and close drops it; in the
// one-button form the corner button slides the dialog out first and doCloseCallback then calls it.
// The callback is separate from show and serves one showing, as each way of closing clears it.
ConfirmDiag* ConfirmDiag::instance = nullptr;

ConfirmDiag* ConfirmDiag::sharedDiag() {
    return sharedDiagInstance(instance);
}

bool ConfirmDiag::init() {
    if (!initDiag()) return false;
    const zen::Rect panel = addPanel();
    const float px = panel.midX(), py = panel.midY(), pw = panel.size.width, ph = panel.size.height;
    const zen::Vec2 corner(px + pw / 2 - 10, py + ph / 2 - 10);
    confirmBtn = addButton("confirm", "gameui/confirm_01.png", "gameui/confirm_02.png",
                           BUTTON_HANDLER(ConfirmDiag::onBtnRetry), zen::Vec2(px - pw / 6, py - ph / 2 + 10));
    closeBtn = addButton("close", "gameui/close_01.png", "gameui/close_02.png",
                         BUTTON_HANDLER(ConfirmDiag::onBtnExit), zen::Vec2(px + pw / 6, py - ph / 2 + 10));
    cornerCloseBtn = addButton("cornerClose", "gameui/close_01.png", "gameui/close_02.png",
                               BUTTON_HANDLER(ConfirmDiag::onBtnClose), corner);
    addText(panel, 20)->setString(Lang::r_l_buy_skill_ok ? Lang::r_l_buy_skill_ok : "");
    keepAlive();
    return true;
}

ConfirmDiag::~ConfirmDiag() {
    if (instance == this) instance = nullptr;
}

void ConfirmDiag::show(const char* text, bool twoButtons, float fontSize) {
    if (!beginShow()) return;
    // The corner button and the button pair exclude each other, and each show sets all three
    // because the instance is reused.
    if (cornerCloseBtn) cornerCloseBtn->setVisible(!twoButtons);
    if (confirmBtn) confirmBtn->setVisible(twoButtons);
    if (closeBtn) closeBtn->setVisible(twoButtons);
    label->setFontSize(fontSize);
    label->setString(text ? text : "");
    slideIn(0.2f);
}

void ConfirmDiag::setConfirmCallBack(zen::Object* target, CallBack function) {
    // Replaces any earlier callback, whether or not the dialog is up.
    callback.set(target, function);
}

void ConfirmDiag::hide() {
    slideOutAndRemove();
    callback.clear();
}

void ConfirmDiag::onBtnRetry(void*) {
    // Called before the slide-out: a show from the callback is ignored, the dialog is still up.
    callback.call();
    hide();
}

void ConfirmDiag::onBtnExit(void*) {
    hide();
}

void ConfirmDiag::onBtnClose(void*) {
    // Does not go through hide, which would clear the callback before doCloseCallback can use it.
    if (shown) slideOut(ZEN_CALL(ConfirmDiag::doCloseCallback));
}

void ConfirmDiag::doCloseCallback() {
    // The dialog leaves first because show is ignored while it is up.
    removeSelf();
    // Cleared before the call, so a callback that shows the dialog again can set the next one.
    const DiagCallBack pending = callback;
    callback.clear();
    pending.call();
}

void ConfirmDiag::onSceneWentAway() {
    callback.clear();
}

void ConfirmDiag::describe(Json::Value& out) const {
    ModalDiag::describe(out);
    out["hasCallback"] = callback.isSet();
}
