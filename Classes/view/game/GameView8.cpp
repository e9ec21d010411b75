// The template game: the background, the one button, the win.
#include "view/game/GameView8.h"

#include "common/Button.h"
#include "common/CountDown.h"
#include "engine/scene.h"
#include "engine/sprite.h"

const char* const GameView8::HINT_TEXT = "Tap the button before the clock runs out.\n\nTouch to continue";

zen::Scene* GameView8::createScene() {
    return sceneWith(GameView8::create());
}

GameView8* GameView8::create() {
    return zen::createAutoreleased<GameView8>();
}

bool GameView8::init() {
    if (!BaseGame::init()) return false;
    const float W = winSize.width, H = winSize.height;
    // The bot knows the game by this picture (the table of games says so).
    if (zen::Sprite* bg = zen::Sprite::createWithFile("game/info_bg.png")) {
        bg->setPosition(W / 2, H / 2);
        addChild(bg, -2);
    }
    if (Button* button = Button::createButton("gameui/confirm_01.png", "gameui/confirm_02.png", this,
                                              BUTTON_HANDLER(GameView8::onBtnWin), nullptr)) {
        button->setPosition(W / 2, H / 2);
        addChild(button);
    }
    if (countDown) countDown->setTime(TIME_TOTAL);
    return true;
}

void GameView8::onBtnWin(void*) {
    if (isPlaying() && !isPaused()) endRound(true);
}

void GameView8::onBtnUseSkill(MagicInfo*) {}
