// A minimal game on the game scene base: no playfield, it records what the base asks of a game, so
// the base's own behaviour (skills, thrown items, dialogs, pause, tasks) can be driven on its own.
#pragma once

#include <vector>

#include "common/CountDown.h"
#include "engine/scene.h"
#include "view/data/MagicInfo.h"
#include "view/game/BaseGame.h"
#include "view/game/GameHud.h"

class StandInGame : public BaseGame {
  public:
    /// With `overridesRestart` false the retry buttons reach the base's own handler.
    static zen::Scene* createScene() {
        zen::Scene* scene = zen::Scene::create();
        auto* game = new StandInGame();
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
    void onFinish() override {
        ++songEnds;
        BaseGame::onFinish();
    }

    /// Coins as a game adds them.
    void collectCoins(int coins) {
        for (int i = 0; i < coins; ++i) addCoinCount();
    }
    using BaseGame::addSongMoment;
    using BaseGame::playHitFeedback;
    using BaseGame::startTask;
    Button* getZorvantBtn() const { return hud->getZorvantBtn(); }
    Button* getSexyLadyBtn() const { return hud->getSexyLadyBtn(); }
    Button* getPauseBtn() const { return hud->getPauseBtn(); }

    std::vector<int> usedSkills;
    std::vector<int> countAtUse;
    int magicUsedUp = 0;
    int songEnds = 0;
    int playStarts = 0;
    std::vector<bool> roundEnds;
    /// Where the clock counts to a win (as in games 3, 6 and 7).
    bool clockToWin = false;
    int retries = 0;

  protected:
    // No check point: no teaching hint, play starts at entry.
    int getGameId() const override { return 0; }
    zen::Scene* createRetryScene() override {
        ++retries;
        return createScene();
    }
    void onStartPlay() override { ++playStarts; }
    void onRoundEnd(bool hasWon) override { roundEnds.push_back(hasWon); }
    int computeScore(int timeUsed) override { return 1000 - timeUsed; }
    bool isClockToWin() const override { return clockToWin; }
};
