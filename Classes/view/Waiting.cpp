// The waiting screen: put up and taken down at once, swallowing every touch meanwhile.
#include "view/Waiting.h"

#include "engine/label.h"
#include "view/data/Lang.h"

Waiting* Waiting::instance = nullptr;

Waiting* Waiting::sharedDiag() {
    return sharedDiagInstance(instance);
}

bool Waiting::init() {
    if (!initDiag()) return false;
    // Unlike the sliding dialogs, the veil is dark from the start and covers just the window.
    dim->setContentSize(winSize);
    dim->setPosition(0, 0);
    dim->setOpacity(165);
    addText(zen::Rect(0, 0, winSize.width, winSize.height), 20)
        ->setString(Lang::r_l_waiting ? Lang::r_l_waiting : "");
    label->setColor(zen::Color3(255, 255, 255));
    keepAlive();
    return true;
}

Waiting::~Waiting() {
    if (instance == this) instance = nullptr;
}

void Waiting::show() {
    if (!beginShow()) return;
    setVisible(true);
    joinScene();
}

void Waiting::hide() {
    if (shown) removeSelf();
}
