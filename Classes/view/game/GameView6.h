// Game 6: a crowd of heroes wanders the floor while two old men set off fires; the player drags and
// flicks heroes out of the flames, with one finger or several, until the clock runs out.
#pragma once

#include <set>

#include "engine/containers.h"
#include "engine/geometry.h"
#include "engine/retained.h"
#include "view/game/BaseGame.h"

namespace zen {
class Action;
class Label;
class Scene;
class Sprite;
}  // namespace zen

class LevelData6;
class ZIB;

/// The fire kinds: the left wall, the right wall, the centre flame.
enum C_FIRE { C_FIRE_LEFT = 1, C_FIRE_RIGHT = 16, C_FIRE_CENTER = 256 };

/// The scene layer of check point 6, the first extra stage.
class GameView6 : public BaseGame {
  public:
    using BaseGame::init;
    /// Seconds into the song of the moment every hero becomes invincible.
    static constexpr float WUDI_TIME = 51.1f;
    /// Tag of the centre flame.
    static constexpr int CENTER_FIRE_TAG = 12345;
    /// A hero is in a wall's strip when nearer the side than this.
    static constexpr float WALL_STRIP = 80;
    static constexpr int WALL_FLAMES = 4;
    /// The centre flame's way down, a cubic Bezier (these are its x and y from the start through both
    /// control points to the end): from the top middle out to the right, back through the middle and
    /// out to the left, down to the bottom middle. The way up runs back with the control heights swapped.
    static constexpr float SWEEP_X[4] = {240, 540, -60, 240};
    static constexpr float SWEEP_DOWN_Y[4] = {179, 129, 57, 7};
    /// The point of the way down at `t`, 0 (top) to 1 (bottom).
    static zen::Vec2 sweepDownAt(float t);

    /// A new scene holding one GameView6 (autoreleased).
    static zen::Scene* createScene();
    static GameView6* create();
    GameView6();
    ~GameView6() override;
    bool init() override;

    /// The first hero blinks, then splits into the crowd one hero at a time.
    void fission();
    void dofission();
    /// The crowd has formed: every hero wanders, touches and hit tests go live.
    void startZib();
    /// Every fire interval: an old man raises his hands, then fire.
    void beginFire(float dt);
    /// The hands-up, then `callback` (when given).
    void playOld1Handup(zen::FiniteTimeAction* callback);
    void playOld2Handup(zen::FiniteTimeAction* callback);
    /// The idle loop of each old man.
    void playOld1Normal();
    void playOld2Normal();
    /// Starts the fire of that kind (a C_FIRE value); other kinds do nothing.
    void doFire(zen::Node* node, int kind);
    void fire(int kind);
    /// The flame wall along the left (true) or right side.
    void fireLeft(bool left);
    /// The flame that sweeps through the middle along its S-shaped path.
    void fireCenter();
    void onFireLeftDone();
    void onFireCenterDone();
    /// Every 0.02 s: the drawing order by depth, deaths in the fire, the loss check.
    void checkCollision(float dt);
    /// The centre flame is drawn just in front of the heroes at its height.
    void reorderFire();
    bool isInLeft(zen::Vec2 p) const;
    bool isInRight(zen::Vec2 p) const;
    /// True when `p` lies off the floor.
    bool isOutWater(zen::Vec2 p) const;

    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<zen::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;
    /// The touch lies on the hero / on the coin.
    bool onTouch(ZIB* zib, zen::Touch* touch) const;
    bool onTouchCoin(zen::Sprite* coinSprite, zen::Touch* touch) const;

    /// Every 3 s: a coin may appear.
    void checkUpdate(float dt);
    void generateCoin();
    void playCoinNormal();
    void playCoinHit();
    void doRemoveCoin();
    /// The heroes label: living heroes / heroes to keep.
    void updateLabel();
    /// Every living hero becomes invincible for 5 s.
    void wudi(float dt);
    /// Zorvant: every hero invincible. (The base puts SexyLady on the clock.)
    void onBtnUseSkill(MagicInfo* skill) override;
    /// The clock reached zero.
    void onGameWin();
    /// Fewer heroes than the heroes to keep.
    void onGameOver();

    /// The living heroes, in creation order.
    const zen::ObjectArray<ZIB>* getHeroes() const { return heroes; }
    ZIB* getFirstHero() const { return firstHero; }
    zen::Sprite* getCenterFlame() const { return centerFlame; }
    const zen::ObjectArray<zen::Sprite>* getWallFlames() const { return wallFlames; }
    /// The fire burning now (a C_FIRE value), 0 when none.
    int getFire() const { return fireKind; }
    /// The coin on the floor, or null.
    zen::Sprite* getCoin() const { return coin; }
    zen::Label* getHeroesLabel() const { return heroesLabel; }
    bool isStarted() const { return started; }
    /// The hero held by that finger, or null.
    ZIB* getHeldZib(int touchId) const;
    LevelData6* getLevelData() const { return levelData; }

  protected:
    int getGameId() const override { return 6; }
    int getGoalNumber() const override;
    /// The old men, the fire timer and the split of the first hero.
    void onStartPlay() override;
    /// Held heroes are let go; the heroes wander on and nobody dies any more.
    void onRoundEnd(bool hasWon) override;
    /// 100 x stage level + 200 x heroes alive.
    int computeScore(int timeUsed) override;
    int getTallyTime() const override { return 0; }
    float getFailDelay() const override { return 1.0f; }
    void armSongMoments() override;
    bool isClockToWin() const override { return true; }

  private:
    /// The hero drawn in front of those under the touch and held by no other finger, or null.
    ZIB* heroUnder(zen::Touch* touch) const;
    /// Gives up the hero of that finger, if any (it walks on from where it was let go).
    void releaseTouch(zen::Touch* touch);
    void playHandup(zen::Sprite* oldMan, zen::Action* handup, zen::FiniteTimeAction* callback);
    void playNormal(zen::Sprite* oldMan, zen::Action* idle, float pause);

    zen::Sprite* oldMan1 = nullptr;
    zen::Retained<zen::Action> oldMan1Idle;
    zen::Retained<zen::Action> oldMan1Handup;
    zen::Sprite* oldMan2 = nullptr;
    zen::Retained<zen::Action> oldMan2Idle;
    zen::Retained<zen::Action> oldMan2Handup;
    ZIB* firstHero = nullptr;
    zen::Retained<zen::ObjectArray<ZIB>> heroes;
    zen::Sprite* centerFlame = nullptr;
    zen::Retained<zen::ObjectArray<zen::Sprite>> wallFlames;
    zen::Vec2 leftWallBase;
    zen::Vec2 rightWallBase;
    int fireKind = 0;
    zen::Retained<zen::Action> flameWallAnim;
    zen::Retained<LevelData6> levelData;
    zen::Sprite* coin = nullptr;
    bool started = false;
    zen::Label* heroesLabel = nullptr;
    zen::Retained<zen::ObjectArray<ZIB>> deadThisTick;
    /// Which hero each finger holds.
    zen::Retained<zen::IntDictionary<ZIB>> touchRegistry;
    /// The fingers that went down on a coin and have not lifted yet.
    std::set<int> coinTouches;
    bool coinPicked = false;
    bool anyDied = false;
};
