// Game 7: three hands throw items at ZIB and the two girls; the player taps the items away inside
// their circles until the clock runs out.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "engine/retained.h"
#include "view/game/BaseGame.h"

namespace zen {
class Scene;
}

class LevelData7;
class MagicThrown;
class Spot;
class Target;

/// The scene layer of check point 7, the second extra stage.
class GameView7 : public BaseGame {
  public:
    using BaseGame::init;
    /// Seconds into the song of the moment all targets become invincible.
    static constexpr float WUDI_TIME = 53.4f;

    /// A new scene holding one GameView7 (autoreleased).
    static zen::Scene* createScene();
    static GameView7* create();
    GameView7();
    ~GameView7() override;
    bool init() override;

    /// The bottom bar and the three hands.
    void initHand();
    /// Every 5 s: each target may step to its next depth.
    void checkUpdate(float dt);
    /// Each finger that goes down taps the items whose circles it falls in, hand by hand.
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    /// Destroys the items of `spot` whose circles hold the touch; a coin is collected.
    void checkSpotThrown(Spot* spot, zen::Touch* touch);
    /// The touch lies inside the item's circle.
    bool onTouch(MagicThrown* item, zen::Touch* touch) const;
    /// The hit spark at `point`, scaled like the target hit.
    void playHitEffect(zen::Vec2 point, float scale);
    /// A target's life has run out: a girl leaves and her hand turns on the hero; the hero's ends the round.
    void onTargetDie(Target* target);
    /// Every target still there becomes invincible for 5 s.
    void wudi(float dt);
    /// Zorvant: everyone invincible. (The base puts SexyLady on the clock.)
    void onBtnUseSkill(MagicInfo* skill) override;
    /// The clock reached zero.
    void onGameWin();
    /// The hero's life reached zero.
    void onGameOver();

    Target* getHero() const { return hero; }
    /// Null once she has left.
    Target* getPinkGirl() const { return pinkGirl; }
    Target* getBlackGirl() const { return blackGirl; }
    Spot* getSpot(int index) const { return spots[index]; }
    LevelData7* getLevelData() const { return levelData; }
    /// Girls who have left this round.
    int getGirlsGone() const { return girlsGone; }

  protected:
    int getGameId() const override { return 7; }
    /// The hands take aim and the depth steps begin.
    void onStartPlay() override;
    /// The hands stop; items in the air fly on and hurt nobody.
    void onRoundEnd(bool hasWon) override;
    /// 50 x stage level + 450, minus 200 for each girl who has left.
    int computeScore(int timeUsed) override;
    int getTallyTime() const override { return 0; }
    float getFailDelay() const override { return 1.0f; }
    void armSongMoments() override;
    bool isClockToWin() const override { return true; }

  private:
    Spot* spots[3] = {nullptr, nullptr, nullptr};
    Target* hero = nullptr;
    Target* pinkGirl = nullptr;
    Target* blackGirl = nullptr;
    zen::Retained<zen::ObjectArray<MagicThrown>> tappedItems;
    zen::Retained<LevelData7> levelData;
    int girlsGone = 0;
};
