// A minimal game on the game scene base: no playfield, it records what the base asks of a game, so
// the base's own behaviour (skills, thrown items, dialogs, pause, tasks) can be driven on its own.
#pragma once

#include <vector>

#include "common/CountDown.h"
#include "engine/scene.h"
#include "view/data/MagicInfo.h"
#include "view/game/BaseGame.h"

class StandInGame : public BaseGame {
  public:
    /// With `overridesRestart` false the retry buttons reach the base's own handler.
    static zen::Scene* createScene(bool overridesRestart = true) {
        zen::Scene* scene = zen::Scene::create();
        auto* game = new StandInGame();
        game->overridesRestart = overridesRestart;
        if (game->init()) {
            game->autorelease();
            scene->addChild(game);
        } else {
            delete game;
        }
        return scene;
    }
    bool init() override {
        if (!BaseGame::init()) return false;
        if (countDown) countDown->setTime(60);
        return true;
    }

    void onBtnUseSkill(MagicInfo* skill) override {
        usedSkills.push_back(skill->getId());
        countAtUse.push_back(skill->count);
    }
    void onMagicUsedUp() override { ++magicUsedUp; }
    void onFinish() override { ++songEnds; }
    void onBtnRestart(void* sender) override {
        if (overridesRestart)
            restartGame(createScene());
        else
            BaseGame::onBtnRestart(sender);
    }

    /// Coins as a game adds them.
    void collectCoins(int coins) { coinCount += coins; }
    Button* getZorvantBtn() const { return zorvantBtn; }
    Button* getSexyLadyBtn() const { return sexyLadyBtn; }
    Button* getPauseBtn() const { return pauseBtn; }

    std::vector<int> usedSkills;
    std::vector<int> countAtUse;
    int magicUsedUp = 0;
    int songEnds = 0;
    bool overridesRestart = true;
};
