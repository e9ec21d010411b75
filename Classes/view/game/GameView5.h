// Game 5: Y dances at the back of a stage in perspective with ZIB in front; the player holds a finger
// to charge the throw and lifts it to throw into the picture.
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

class LevelData5;
class ProgressBar;

/// The scene layer of check point 5.
class GameView5 : public BaseGame {
  public:
    /// The power of a full bar.
    static constexpr int POWER_MAX = 30;
    /// Seconds into the song when ZIB becomes invincible.
    static constexpr float WUDI_TIME = 23.7f;
    /// Tags of the girls.
    static constexpr int PINK_TAG = 0;
    static constexpr int GOLDEN_TAG = 1;
    static constexpr int BLACK_TAG = 2;

    static zen::Scene* createScene();
    static GameView5* create();
    using BaseGame::init;
    GameView5();
    ~GameView5() override;
    bool init() override;
    void onExit() override;

    /// A finger down charges the power; lifted, it throws; cancelled, it throws nothing.
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;

    /// The scale of anything standing at height y: (640 - y) / 640.
    static float computeScale(float y);
    /// The point a / b of the way from p on the near edge to the vanishing point.
    zen::Vec2 computePoint(zen::Vec2 p, int a, int b) const;
    zen::Vec2 getVanishingPoint() const { return vanishing; }
    /// Throws the item in hand as deep as the power says (nothing while an item flies).
    void throwChick();
    /// Every 0.02 s: the power, then the hit tests of the item in flight.
    void computeTime(float dt);
    /// Every 0.2 s: maybe a coin.
    void checkUpdate(float dt);
    void generateCoin();
    /// The central half of the item against the middle of the target.
    static bool checkCollisions(zen::Sprite* item, zen::Sprite* target);
    /// A girl in place takes the item: her hits left fall, at 0 she goes.
    bool checkGirlCollision(zen::Sprite* item, zen::Sprite* girl, int& hitsLeft);
    void onLanding(zen::Node* item);
    /// Y's damage and the girls' hits left.
    void updateLabel();
    void showGirls();
    void showGirlPink();
    void showGirlGolden();
    void showGirlBlack();
    void playGirlHit(zen::Sprite* girl);
    void playYNoraml();
    void playZibNormal();
    void playYHit();
    void playZibHit();
    void playCoinHit();
    void doRemoveCoin();
    /// Invincibility with its combo window, the end of the combo, the end of invincibility.
    void wudi();
    void notDouble();
    void buwudi();
    void onBtnUseSkill(MagicInfo* skill) override;
    void onMagicUsedUp() override;
    void onGameWin();

    zen::Sprite* getY() const { return yman; }
    zen::Sprite* getZib() const { return zib; }
    zen::Sprite* getAura() const { return aura; }
    zen::Sprite* getCoin() const { return coin; }
    zen::Sprite* getGirl(int tag) const {
        return tag == PINK_TAG ? pink : tag == GOLDEN_TAG ? golden : black;
    }
    int getGirlHitsLeft(int tag) const;
    zen::Label* getGirlLabel(int tag) const;
    zen::Sprite* getHand() const { return hand.getHand(); }
    zen::Sprite* getItemInHand() const { return hand.getItemInHand(); }
    zen::Label* getDamageLabel() const { return damageLabel; }
    ProgressBar* getPower() const { return power; }
    ProgressBar* getBlood() const { return blood; }
    const zen::ObjectArray<zen::Sprite>* getItems() const { return items; }
    bool isInvincible() const { return invincible; }
    bool isDouble() const { return doubled; }
    bool isTouching() const { return touching; }
    bool areGirlsInPlace() const { return girlsInPlace; }
    bool isCoinPicked() const { return coinPicked; }
    int getZibHits() const { return zibHits; }
    LevelData5* getLevelData() const { return levelData; }

  protected:
    int getGameId() const override { return 5; }
    void onStartPlay() override;
    void onRoundEnd(bool hasWon) override;
    /// The score by time, and 200 more when ZIB was never hit.
    int computeScore(int timeUsed) override;
    float getFailDelay() const override { return 1.0f; }
    void armSongMoments() override;

  private:
    /// One dancer's four animations and the width of its swing.
    struct Dance {
        zen::Retained<zen::Action> jump, back, wiggle, step;
        float swing;
        int steps;
    };
    void initHand();
    void initGirls();
    zen::Sprite* addGirl(const char* frame, int tag, zen::Label*& label);
    /// The dance of Y or ZIB from where it stands, then again with a new draw.
    void playDance(zen::Sprite* dancer, const Dance& dance, float firstMove, float moveTime,
                   std::function<void()> again);
    void showGirl(zen::Sprite* girl, int& hitsLeft, zen::Vec2 start, zen::Vec2 spot, const char* walk,
                  bool mirrored);
    void playGirlDance(zen::Sprite* girl);
    /// The Y hit's waves of girls by level.
    void callGirls();
    void playHitAt(zen::Sprite* target, bool comboShown);

    zen::Vec2 vanishing;
    zen::Label* damageLabel = nullptr;
    zen::Sprite* zib = nullptr;
    zen::Sprite* yman = nullptr;
    zen::Sprite* aura = nullptr;
    zen::Sprite* coin = nullptr;
    zen::Sprite* black = nullptr;
    zen::Sprite* pink = nullptr;
    zen::Sprite* golden = nullptr;
    ThrowHand hand;
    Dance zibDance;
    Dance yDance;
    zen::Retained<zen::Action> zibHitAnim;
    zen::Retained<zen::Action> yHitAnim;
    zen::Retained<zen::Action> auraAnim;
    zen::Retained<zen::ObjectArray<zen::Sprite>> items;
    ProgressBar* blood = nullptr;
    ProgressBar* power = nullptr;
    bool calledAtHalf = false;
    bool calledAtTwoThirds = false;
    bool girlsInPlace = false;
    bool invincible = false;
    bool doubled = false;
    bool touching = false;
    bool armed = false;
    /// The coin on the floor was picked: it counts once, however long an item touches it.
    bool coinPicked = false;
    int zibHits = 0;
    int pinkHitsLeft = 0;
    int goldenHitsLeft = 0;
    int blackHitsLeft = 0;
    zen::Label* pinkLabel = nullptr;
    zen::Label* goldenLabel = nullptr;
    zen::Label* blackLabel = nullptr;
    zen::Retained<LevelData5> levelData;
};
