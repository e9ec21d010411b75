// The fixture of the game 7 tests: the app on the headless host, game 7 started at a stage 7 level,
// hands that throw only what a test tells them to.
#pragma once

#include <gtest/gtest.h>

#include "gamebase/game_scene_test.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameInfo.h"
#include "view/game/GameView7.h"
#include "view/game/MagicThrown.h"
#include "view/game/Spot.h"
#include "view/game/Target.h"

class Game7Test : public GameSceneTest {
  public:
    /// The stage 7 level set, its teaching hints already shown.
    static RecordEdit stageLevel(int level) {
        return [level](GameInfo& info) {
            info.setColorTwoLevel(level);
            for (int l = 1; l <= 5; ++l)
                if (CheckPointInfo* entry = info.getCheckPointInfo(l, 7)) entry->isShouldHint = false;
        };
    }

  protected:
    GameView7* startGame7(int level, std::initializer_list<RecordEdit> more = {}) {
        prepareRecord({stageLevel(level)});
        if (more.size()) prepareRecord(more);
        boot();
        EXPECT_TRUE(startAt("game7"));
        runFrames(1);
        return game();
    }
    GameView7* game() const { return find<GameView7>(); }
    /// The hands throw only when told, and the targets stay at their depth.
    void holdStill() {
        for (int i = 0; i < 3; ++i) game()->getSpot(i)->unschedule(ZEN_TIMER(Spot::update));
        game()->unschedule(ZEN_TIMER(GameView7::checkUpdate));
    }
    /// Hand `index` throws an item of `type` now; returns it.
    MagicThrown* throwFrom(int index, int type) {
        Spot* spot = game()->getSpot(index);
        spot->holdItem(type);
        spot->fire(2 * spot->getIndex() + 1);
        zen::ObjectArray<MagicThrown>* flying = spot->getThrownList();
        return flying->empty() ? nullptr : flying->at(flying->count() - 1);
    }
    /// Frames until the item's circle is lit (at most its flight).
    bool runUntilLit(MagicThrown* item) {
        return runUntil([&] { return item->isShowHint(); }, 3);
    }
    /// Taps where the item is now.
    void tapItem(MagicThrown* item) { tap(item->getPositionX(), item->getPositionY()); }
};
