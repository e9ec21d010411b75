// Game 4: the child and ZIB rise out of the bath; the player taps the water to throw at the child.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "view/game/BaseGame.h"
#include "view/game/ThrowHand.h"

namespace zen {
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace zen

class CutSprite;
class LevelData4;

/// The scene layer of check point 4.
class GameView4 : public BaseGame {
  public:
    /// Twelve ripples on the water.
    static constexpr int RIPPLE_COUNT = 12;
    /// Draws of a hole away from the last one before the farthest found is taken.
    static constexpr int AWAY_TRIES = 32;
    /// The least distance between two holes of one spawn round.
    static constexpr float AWAY_DISTANCE = 150;
    /// Seconds into the song when the combo window opens.
    static constexpr float DOUBLE_TIME = 50.0f;

    static zen::Scene* createScene();
    static GameView4* create();
    using BaseGame::init;
    GameView4();
    ~GameView4() override;
    bool init() override;
    void onExit() override;

    /// A tap in the water throws there.
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;

    /// True when the point is outside the bath's water.
    bool isOutWater(zen::Vec2 p) const;
    /// Throws the current item at the point (nothing while an item flies).
    void throwChick(zen::Vec2 target);
    /// Every 0.02 s: the item in flight against the coin, ZIB and the child.
    void checkCollision(float dt);
    /// The item's box (3/4 of its drawn size) meets the risen part of the target.
    static bool checkCollisions(zen::Sprite* item, CutSprite* target);
    /// The item breaks and is spent.
    void onLanding(zen::Node* item);
    /// A spawn round: the child or ZIB, maybe the other one or a coin, and decoy splashes.
    void generatePoint(float dt);
    /// A random hole in the spawn area, no higher than limit.y when that is not 0.
    static zen::Vec2 computePoint(zen::Vec2 limit);
    /// A random hole at least 150 points from p; after AWAY_TRIES draws, the farthest drawn.
    static zen::Vec2 generatePointAwayFrom(zen::Vec2 p);
    void generateZib(zen::Vec2 p);
    void generateChild(zen::Vec2 p);
    void generateCoin(zen::Vec2 p);
    /// "%02d/%02d" of hits and hits to pass.
    void updateLabel();

    /// A splash at p: big (out) or small.
    void playWave(bool out, zen::Vec2 p);
    void playZibNormal();
    void playZibIn();
    void playZibHit();
    void playChildNormal();
    void playChildIn();
    void playChildHit();
    void playCoinNormal();
    void playCoinHit();
    void playFrogNormal();
    /// The combo window from the song (once per playing) and from the Zorvant skill.
    void doDoubleTime();
    void doSkillDoubleTime();
    void cancelDoubleTime();
    void onBtnUseSkill(MagicInfo* skill) override;
    void onMagicUsedUp() override;
    /// The child has taken his hits (the clock's end, a loss, is the base's).
    void onGameWin();

    CutSprite* getZib() const { return zib; }
    CutSprite* getChild() const { return child; }
    CutSprite* getCoin() const { return coin; }
    zen::Sprite* getComboEffect() const { return comboEffect; }
    zen::Sprite* getHand() const { return hand.getHand(); }
    zen::Sprite* getItemInHand() const { return hand.getItemInHand(); }
    zen::Label* getHitsLabel() const { return hitsLabel; }
    const zen::ObjectArray<zen::Sprite>* getItems() const { return items; }
    int getHits() const { return hits; }
    int getHitsToPass() const { return hitsToPass; }
    int getZibHits() const { return zibHits; }
    bool isCombo() const { return combo; }
    bool isChildHittable() const { return childHittable; }
    bool isZibHittable() const { return zibHittable; }
    bool isCoinPicked() const { return coinPicked; }
    LevelData4* getLevelData() const { return levelData; }

  protected:
    int getGameId() const override { return 4; }
    void onStartPlay() override;
    void onRoundEnd(bool hasWon) override;
    /// The score by time, and 200 more when ZIB was never hit.
    int computeScore(int timeUsed) override;
    float getFailDelay() const override { return 1.0f; }
    void armSongMoments() override;

  private:
    /// The bathroom, the water with its ripples and the watcher.
    void initBath();
    void initHand();
    /// Puts a riser under the water at its hole: shown frame, cut area, hidden depth.
    void placeInHole(CutSprite* riser, const char* frame, zen::Vec2 p);
    /// The rise and the sink of ZIB or the child, ending hidden.
    zen::FiniteTimeAction* riseTo(CutSprite* riser, float seconds) const;
    zen::FiniteTimeAction* sinkIn(CutSprite* riser, float seconds);
    void openCombo(float seconds);
    /// The other riser of a spawn round, away from p.
    void generateOther(bool zibFirst, zen::Vec2 p);

    CutSprite* zib = nullptr;
    zen::Sprite* comboEffect = nullptr;
    CutSprite* child = nullptr;
    CutSprite* coin = nullptr;
    zen::Sprite* watcher = nullptr;
    ThrowHand hand;
    zen::Retained<zen::Action> zibHitAnim;
    zen::Retained<zen::Action> comboEffectAnim;
    zen::Retained<zen::Action> childHitAnim;
    zen::Retained<zen::ObjectArray<zen::Sprite>> items;
    int zibHits = 0;
    int hits = 0;
    int hitsToPass = 10;
    int waves = 2;
    bool childHittable = true;
    bool zibHittable = true;
    bool combo = false;
    /// The coin on the water was picked: it counts once, however long an item touches it.
    bool coinPicked = false;
    float riseTime = 0.3f;
    zen::Label* hitsLabel = nullptr;
    zen::Retained<LevelData4> levelData;
};
