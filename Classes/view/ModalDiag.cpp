// The shared mechanics of the modal dialogs: veil, panel, sliding in and out, touch claiming.
#include "view/ModalDiag.h"

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/transition.h"

namespace {

// Served before every button (priority 1) and every layer.
constexpr int kDiagPriority = -1001;
constexpr int kDimTag = 1;
constexpr int kTextTag = 1;
constexpr uint8_t kDimAlpha = 165;
const char* const kPanelFrame = "gameui/addup_bg.png";
const char* const kTextFont = "fonts/hkhbt.ttf";
// Where the panel picture is missing, buttons and text are laid out on a panel of this size.
const zen::Size kStandInPanel(300, 200);

}  // namespace

bool ModalDiag::initDiag() {
    if (!zen::Layer::init()) return false;
    winSize = zen::Director::shared().getWinSize();
    // Twice the window high and reaching below it, so it still covers the screen while sliding.
    dim = zen::ColorLayer::create(zen::Color4(0, 0, 0, 0), winSize.width, winSize.height * 2);
    dim->setPosition(0, -winSize.height);
    addChild(dim, 0, kDimTag);
    return true;
}

void ModalDiag::keepAlive() {
    retain();
    shown = false;
    setVisible(false);
}

zen::Rect ModalDiag::addPanel() {
    const zen::Vec2 centre(winSize.width / 2, winSize.height / 2);
    zen::Size size = kStandInPanel;
    if (zen::Sprite* panel = zen::Sprite::createWithFrameName(kPanelFrame)) {
        panel->setPosition(centre);
        addChild(panel);
        size = panel->getContentSize();
    }
    return zen::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

zen::Label* ModalDiag::addText(const zen::Rect& panel, float fontSize) {
    label = zen::Label::create("", kTextFont, fontSize,
                               zen::Size(panel.size.width * 0.75f, panel.size.height * 2 / 3),
                               zen::HAlign::CENTER, zen::VAlign::CENTER);
    label->setPosition(panel.midX(), panel.midY());
    label->setColor(zen::Color3(255, 0, 0));
    addChild(label, 0, kTextTag);
    return label;
}

Button* ModalDiag::addButton(const char* name, const char* normalFrame, const char* pressedFrame,
                             BtnCallback handler, zen::Vec2 position) {
    Button* button = Button::createButton(normalFrame, pressedFrame, this, handler, nullptr);
    if (!button) return nullptr;
    button->setPosition(position);
    addChild(button);
    buttons.push_back(button);
    buttonNames.push_back(name);
    return button;
}

bool ModalDiag::beginShow() {
    if (shown || !zen::Director::shared().getRunningScene()) return false;
    // A scene that went away under the dialog may still hold it; it belongs to the running one now.
    if (getParent()) removeFromParent(true);
    shown = true;
    return true;
}

void ModalDiag::joinScene() {
    zen::Scene* scene = zen::Director::shared().getRunningScene();
    // During a transition the dialog belongs to the scene that stays, not to the transition, which
    // takes its children away with it when it ends.
    if (auto* transition = dynamic_cast<zen::TransitionScene*>(scene))
        if (transition->getIncoming()) scene = transition->getIncoming();
    scene->addChild(this);
}

void ModalDiag::slideIn(float seconds) {
    setPosition(0, winSize.height);
    setVisible(true);
    runAction(zen::EaseIn::create(zen::MoveTo::create(seconds, zen::Vec2(0, 0)), 1.5f));
    dim->runAction(zen::FadeTo::create(seconds, kDimAlpha));
    joinScene();
}

void ModalDiag::slideOut(zen::CallSelector done) {
    dim->runAction(zen::FadeTo::create(0.1f, 0));
    runAction(zen::Sequence::create(
        {zen::EaseIn::create(zen::MoveTo::create(0.15f, zen::Vec2(0, winSize.height)), 1.5f),
         zen::Call::create(this, done)}));
}

void ModalDiag::removeSelf() {
    // Cleared first: leaving the scene through here is a normal hide, not the scene going away.
    shown = false;
    removeFromParent(true);
}

void ModalDiag::slideOutAndRemove() {
    if (shown) slideOut(ZEN_CALL(ModalDiag::removeSelf));
}

bool ModalDiag::onTouchBegan(zen::Touch* touch) {
    for (Button* button : buttons) button->onTouchBegan(touch);
    return true;
}

void ModalDiag::onTouchEnded(zen::Touch* touch) {
    for (Button* button : buttons) button->onTouchEnded(touch);
}

void ModalDiag::onEnter() {
    zen::Layer::onEnter();
    zen::Director::shared().getTouchDispatcher().addTargetedHandler(this, kDiagPriority, true);
}

void ModalDiag::onExit() {
    zen::Director::shared().getTouchDispatcher().removeHandler(static_cast<zen::TargetedTouchHandler*>(this));
    // Leaving the scene ends the showing, also when the scene itself goes while the dialog is up.
    const bool sceneWentAway = shown;
    shown = false;
    zen::Layer::onExit();
    if (sceneWentAway) onSceneWentAway();
}

void ModalDiag::describe(Json::Value& out) const {
    zen::Layer::describe(out);
    out["shown"] = shown;
    if (label) {
        out["text"] = label->getString();
        out["fontSize"] = label->getFontSize();
    }
    Json::Value state(Json::objectValue);
    for (size_t i = 0; i < buttons.size(); ++i) {
        Json::Value item(Json::objectValue);
        item["visible"] = buttons[i]->isVisible();
        item["enabled"] = buttons[i]->isEnable();
        state[buttonNames[i]] = item;
    }
    if (!buttons.empty()) out["buttons"] = state;
}
