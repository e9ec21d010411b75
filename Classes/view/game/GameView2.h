// Game 2: the player throws through a doorway whose sliding doors open and shut on a rhythm, with a
// power bar choosing how far: the floor (coins), ZIB lying behind the doors (a time penalty) or the
// frog man at the back (hits towards the win).
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "view/game/BaseGame.h"
#include "view/game/FieldSprites.h"

namespace zen {
class Action;
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace zen

class LevelData2;
class ProgressBar;

/// The scene layer of check point 2.
class GameView2 : public BaseGame {
  public:
    /// How a throw flies, chosen by the power at release.
    enum THROW_KIND : int32_t {
        THROW_STRONG = 1,
        THROW_MIDDLE = 2,
        THROW_WEAK = 3,
        THROW_NONE = 4,
    };
    static constexpr int POWER_MAX = 30;
    /// Seconds the combo window stays open.
    static constexpr float DOUBLE_SECONDS = 7.0f;
    /// Seconds into the song when the combo window opens.
    static constexpr float DOUBLE_MOMENT = 51.1f;

    /// A new scene holding one GameView2 (autoreleased).
    static zen::Scene* createScene();
    /// Null when the stage cannot be built.
    static GameView2* create();
    using BaseGame::init;
    GameView2();
    ~GameView2() override;
    bool init() override;
    void onExit() override;

    /// A finger down charges the power.
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    /// A finger lifted throws with the power reached.
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;
    /// Fingers taken away (the app went to the background): the charge stops, nothing is thrown.
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;

    /// The kind a release with power `progress` of `max` makes.
    static int kindForPower(int progress, int max);
    /// Pulls a point towards the middle of the picture, as a throw converges on the vanishing point.
    zen::Vec2 computePoint(zen::Vec2 p) const;
    /// The strong or middle throw; hands the weak one to throwChick3.
    void throwChick();
    void throwChick3();
    /// An item reaches the doorway: it passes at depth `z` while the doors are open, else breaks.
    void onReorderChick(zen::Node* item, int z);
    /// Every 0.02 s: the power, the coin, the hit test.
    void checkCollision(float dt);
    /// The item's drawn rectangle against the middle half of the target's width.
    static bool checkCollisions(zen::Node* item, zen::Node* target);
    /// An item ends its flight: the loss test, then it breaks and one use is spent.
    void onLanding(zen::Node* item);
    void updateLabel();
    /// Sometimes a coin on the floor in front of the doors.
    void generateCoin();
    void playCoinNormal();
    void playCoinHit();
    void playFrogHit();
    void playFrogNormal();
    void playZibHit();
    void playZibNormal();
    void playHitComboEffect(zen::Vec2 at);
    /// The right door has finished opening (true) or shutting (false).
    void onDoorOpenClose(bool open);
    /// End of the hand's throw: the item is back in the hand.
    void setChickInHand();
    /// The combo window: frog hits count twice and hits on ZIB cost nothing.
    void doDoubleTime();
    void stopDoubleTime();
    void onBtnUseSkill(MagicInfo* skill) override;
    void onMagicUsedUp() override;
    /// Hits reached the pass count.
    void onGameWin();
    /// The remaining throws cannot reach the pass count.
    void onGameOver();
    /// The most attack points the remaining throws can still bring.
    int getReachableHits() const;

    zen::Sprite* getZib() const { return zib; }
    zen::Sprite* getFrog() const { return frog; }
    zen::Sprite* getCoin() const { return coin; }
    zen::Sprite* getHand() const { return hand.hand; }
    zen::Sprite* getItemInHand() const { return itemInHand; }
    zen::Sprite* getItemIcon() const { return itemIcon; }
    zen::Sprite* getLeftDoor() const { return leftDoor; }
    zen::Sprite* getRightDoor() const { return rightDoor; }
    ProgressBar* getPower() const { return power; }
    const zen::ObjectArray<zen::Sprite>* getItems() const { return items; }
    zen::Label* getThrowsLabel() const { return throwsLabel; }
    zen::Label* getHitsLabel() const { return hitsLabel; }
    LevelData2* getLevelData() const { return levelData; }
    bool isCharging() const { return charging; }
    bool isDoorsOpen() const { return doorsOpen; }
    bool isDouble() const { return isDoubleTime; }
    int getFlightKind() const { return flightKind; }
    int getReleaseKind() const { return releaseKind; }
    int getThrowsLeft() const { return throwsLeft; }
    int getHits() const { return hits; }
    int getPassCount() const { return passCount; }

    /// Door points (lower-left corners).
    static const zen::Vec2 LEFT_DOOR_OPEN, LEFT_DOOR_SHUT, RIGHT_DOOR_OPEN, RIGHT_DOOR_SHUT;

  protected:
    int getGameId() const override { return 2; }
    void onStartPlay() override;
    void onRoundEnd(bool hasWon) override;
    void armSongMoments() override;

  private:
    void initHand();
    void initDoors();
    void initCounters();
    /// A new thrown item of the current kind at the hand, appended to the items in flight.
    zen::Sprite* launchItem();
    /// The item in hand shows the current item (the chick flutters, a little higher).
    void showItemInHand();

    zen::Sprite* zib = nullptr;
    zen::Sprite* aura = nullptr;
    zen::Sprite* coin = nullptr;
    zen::Sprite* frog = nullptr;
    zen::Sprite* leftDoor = nullptr;
    zen::Sprite* rightDoor = nullptr;
    field::SweepingHand hand;
    zen::Sprite* itemInHand = nullptr;
    zen::Retained<zen::Action> handThrowAction;
    zen::Retained<zen::Action> chickFlutter;
    zen::Retained<zen::Action> zibHitAction;
    zen::Retained<zen::Action> auraAction;
    zen::Retained<zen::Action> frogHitAction;
    zen::Retained<zen::ObjectArray<zen::Sprite>> items;
    ProgressBar* power = nullptr;
    bool charging = false;
    int releaseKind = THROW_STRONG;
    int flightKind = THROW_STRONG;
    bool doorsOpen = false;
    bool isDoubleTime = false;
    int throwsLeft = 6;
    int hits = 0;
    int passCount = 3;
    int zibPenalty = 10;
    zen::Label* throwsLabel = nullptr;
    zen::Label* hitsLabel = nullptr;
    zen::Retained<LevelData2> levelData;
    zen::Sprite* itemIcon = nullptr;
    bool armed = false;
};
