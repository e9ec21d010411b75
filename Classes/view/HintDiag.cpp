// The hint dialog's showing, dismissal and follow-up action.
#include "view/HintDiag.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/node.h"
#include "view/data/Lang.h"

HintDiag* HintDiag::instance = nullptr;

HintDiag* HintDiag::sharedDiag() {
    return sharedDiagInstance(instance);
}

bool HintDiag::init() {
    if (!initDiag()) return false;
    addText(addPanel(), 16)->setString(Lang::r_l_buy_skill_ok ? Lang::r_l_buy_skill_ok : "");
    keepAlive();
    return true;
}

HintDiag::~HintDiag() {
    zen::releaseAndClear(followNode);
    zen::releaseAndClear(followAction);
    if (instance == this) instance = nullptr;
}

void HintDiag::show(const char* text, zen::Node* node, zen::Action* action) {
    if (!beginShow()) return;
    zen::assignRetained(followNode, node);
    zen::assignRetained(followAction, action);
    label->setString(text ? text : "");
    slideIn(0.3f);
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
}
