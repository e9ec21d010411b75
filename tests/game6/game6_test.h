// The fixture of the game 6 tests: the app on the headless host, game 6 started at a stage 6 level,
// the crowd formed, and fires that burn only when a test sets them off.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gamebase/game_scene_test.h"
#include "view/data/CheckPointInfo.h"
#include "view/data/GameInfo.h"
#include "view/data/LevelData6.h"
#include "view/game/GameView6.h"
#include "view/game/ZIB.h"

class Game6Test : public GameSceneTest {
  protected:
    /// The stage 6 level set, its teaching hints already shown.
    static RecordEdit stageLevel(int level) {
        return [level](GameInfo& info) {
            info.setChristmasPointLevel(level);
            for (int l = 1; l <= 5; ++l)
                if (CheckPointInfo* entry = info.getCheckPointInfo(l, 6)) entry->isShouldHint = false;
        };
    }
    /// Game 6 at the stage level as `--start game6` opens it; play has begun.
    GameView6* startGame6(int level, std::initializer_list<RecordEdit> more = {}) {
        prepareRecord({stageLevel(level)});
        if (more.size()) prepareRecord(more);
        boot();
        EXPECT_TRUE(startAt("game6"));
        runFrames(1);
        return game();
    }
    /// The same, then frames until the crowd has formed; the old men set off no fire of their own.
    GameView6* startFormed(int level, std::initializer_list<RecordEdit> more = {}) {
        GameView6* view = startGame6(level, more);
        if (!view) return nullptr;
        stopFire();
        EXPECT_TRUE(runUntil([&] { return view->isStarted(); }, 6));
        return view;
    }
    GameView6* game() const { return find<GameView6>(); }
    void stopFire() { game()->unschedule(ZEN_TIMER(GameView6::beginFire)); }
    ZIB* hero(size_t index) const { return game()->getHeroes()->at(index); }
    std::vector<ZIB*> heroes() const {
        return std::vector<ZIB*>(game()->getHeroes()->begin(), game()->getHeroes()->end());
    }
    /// Puts the hero at `point` and keeps it there (as a finger would, without one).
    static void standAt(ZIB* zib, zen::Vec2 point) {
        zib->stopAtPoint(point);
        zib->setPosition(point);
    }
    /// Puts the hero at `point` and the others out of the way, still, at the right side of the floor.
    void isolate(ZIB* zib, zen::Vec2 point) const {
        float y = 20;
        for (ZIB* other : heroes()) {
            if (other == zib) continue;
            standAt(other, {420, y});
            y += 18;
        }
        standAt(zib, point);
    }
    /// Where a finger goes down on the hero: a little above its feet, inside its picture.
    static zen::Vec2 onHero(ZIB* zib) { return zib->getPosition() + zen::Vec2(0, 20); }
    int aliveCount() const { return static_cast<int>(game()->getHeroes()->count()); }
};
