// The base of every full-screen scene layer.
#include "BaseLayer.h"

#include "AdviewHelperX.h"
#include "TextureManager.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "view/ConfirmDiag.h"
#include "view/data/Lang.h"

bool BaseLayer::init() {
    if (!zen::Layer::init()) return false;
    winSize = zen::Director::shared().getWinSize();
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    // Only the games, the selector and the shop register themselves afterwards; every other scene
    // leaves background handling without a layer to reach.
    TextureManager::shared()->setBaseLayer(nullptr);
    return true;
}

zen::Scene* BaseLayer::sceneWith(zen::Layer* layer) {
    zen::Scene* scene = zen::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

BaseLayer::~BaseLayer() {
    // The manager does not retain the layer, so it must never name one that is gone.
    if (TextureManager::shared()->getCurLayer() == this) TextureManager::shared()->setBaseLayer(nullptr);
}

void BaseLayer::onBackKey() {
    ConfirmDiag* diag = ConfirmDiag::sharedDiag();
    const bool wasShown = diag->isShown();
    if (!wasShown) AdviewHelperX::sharedHelper()->showInterstitial();
    diag->hide();
    diag->show(Lang::r_l_exit, true, 20);
    // A second press only closes the question: the show above is ignored while the dialog slides
    // out, and a callback left behind on a hidden dialog would outlive this layer.
    if (!wasShown) diag->setConfirmCallBack(this, static_cast<ConfirmDiag::CallBack>(&BaseLayer::doExit));
}

void BaseLayer::addBackground(const char* file) {
    if (zen::Sprite* bg = zen::Sprite::createWithFile(file)) {
        bg->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(bg, -1);
    }
}

void BaseLayer::doExit() {
    AdviewHelperX::sharedHelper()->hideInterstitial();
    zen::Director::shared().end();
}
