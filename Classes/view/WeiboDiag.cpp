// The share dialog's buttons, showing and hiding.
#include "view/WeiboDiag.h"

#include "engine/label.h"
#include "view/data/Lang.h"

// Builds one shared dialog whose two share buttons each run their own stored callback and then
// hide it, while the corner button only hides it. Showing sets the text and slides the dialog in.
// Callbacks stay set after hiding, so each user of the dialog has to set its own or the previous
// user's will run.
WeiboDiag* WeiboDiag::instance = nullptr;

WeiboDiag* WeiboDiag::sharedDiag() {
    return sharedDiagInstance(instance);
}

bool WeiboDiag::init() {
    if (!initDiag()) return false;
    const zen::Rect panel = addPanel();
    const float px = panel.midX(), py = panel.midY(), pw = panel.size.width, ph = panel.size.height;
    firstShareBtn =
        addButton("firstShare", "gameui/sina_01.png", "gameui/sina_02.png",
                  BUTTON_HANDLER(WeiboDiag::onBtnRetry), zen::Vec2(px - pw / 6, py - ph / 2 + 50));
    secondShareBtn =
        addButton("secondShare", "gameui/tc_01.png", "gameui/tc_02.png", BUTTON_HANDLER(WeiboDiag::onBtnExit),
                  zen::Vec2(px + pw / 6, py - ph / 2 + 50));
    cornerCloseBtn =
        addButton("cornerClose", "gameui/close_01.png", "gameui/close_02.png",
                  BUTTON_HANDLER(WeiboDiag::onBtnCancel), zen::Vec2(px + pw / 2 - 10, py + ph / 2 - 10));
    // This text stands only until show replaces it.
    addText(panel, 20)->setString(Lang::r_l_buy_skill_ok ? Lang::r_l_buy_skill_ok : "");
    keepAlive();
    return true;
}

WeiboDiag::~WeiboDiag() {
    // Clears the shared pointer only if it refers to this object, so that it does not dangle after
    // the deletion.
    if (instance == this) instance = nullptr;
}

void WeiboDiag::show(const char* text, bool, float fontSize) {
    // While the dialog is up, a second call leaves the displayed text and font size unchanged.
    if (!beginShow()) return;
    label->setFontSize(fontSize);
    label->setString(text ? text : "");
    slideIn(0.2f);
}

void WeiboDiag::setConfirmCallBack(zen::Object* target, CallBack function) {
    confirmCallback.set(target, function);
}

void WeiboDiag::setCancelCallBack(zen::Object* target, CallBack function) {
    cancelCallback.set(target, function);
}

void WeiboDiag::hide() {
    slideOutAndRemove();
}

void WeiboDiag::onBtnRetry(void*) {
    // The callback runs while the dialog is still up, so a show of this same dialog from inside it
    // is ignored.
    confirmCallback.call();
    hide();
}

void WeiboDiag::onBtnExit(void*) {
    cancelCallback.call();
    hide();
}

void WeiboDiag::onBtnCancel(void*) {
    hide();
}

void WeiboDiag::describe(Json::Value& out) const {
    ModalDiag::describe(out);
    out["hasConfirmCallback"] = confirmCallback.isSet();
    out["hasCancelCallback"] = cancelCallback.isSet();
}
