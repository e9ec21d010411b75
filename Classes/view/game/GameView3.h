// Game 3: ZIB lies in the water in front of three dancing girls and is swiped from lane to lane to
// shield them from the chicks a sweeping hand lobs; a girl who has taken her hits leaves and her lane
// closes; ZIB may be hit only a few times; holding out until the clock reaches zero wins.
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

class LevelData3;

/// A lane of ZIB, of a chick or of a coin; each lane has its girl.
enum CHANNEL_3 : int32_t {
    CHANNEL_3_LEFT = 0,
    CHANNEL_3_MIDDLE = 1,
    CHANNEL_3_RIGHT = 2,
};

/// The scene layer of check point 3.
class GameView3 : public BaseGame {
  public:
    static constexpr int LANE_COUNT = 3;
    /// Entries of the spots: ZIB's spot in a lane (also a coin's), a chick's landing point in a lane,
    /// and the side landing points between two lanes.
    static constexpr int ZIB_SPOT = 0, LANDING_SPOT = 3, SIDE_SPOT = 6, SPOT_COUNT = 9;
    /// Seconds ZIB stays invincible from a song moment (the last two blinking).
    static constexpr float INVINCIBLE_SECONDS = 5.0f;

    /// A new scene holding one GameView3 (autoreleased).
    static zen::Scene* createScene();
    /// Null when the stage cannot be built.
    static GameView3* create();
    using BaseGame::init;
    GameView3();
    ~GameView3() override;
    bool init() override;
    void onExit() override;

    /// Remembers where a swipe begins.
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    /// A swipe of more than 5 points moves ZIB to the nearest open lane that way.
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;

    /// The nearest open lane from `from` in the direction, or -1.
    int computeChannel(int from, bool right) const;
    /// ZIB goes to the lane's spot (the lane changes at once), then picks a coin there.
    void moveToChannel(int lane);
    /// Depth scale of a lane: 1 in the middle, 0.85 at the sides.
    static float computeScale(int lane);
    /// Every second: may place a coin and may throw a chick into the lane under the hand.
    void checkUpdate(float dt);
    void throwChick(int lane);
    /// One chick from the hand, coming down at `landing` 0.6 s later.
    void lobChick(zen::Vec2 landing);
    /// A chick comes down: ZIB, else a girl of another lane than his, else nothing.
    void onLanding(zen::Node* chick);
    /// The middle half of a's drawn size against b's content size, both centred on their positions.
    static bool checkCollisions(zen::Node* a, zen::Node* b);
    /// A girl's hit: true when she stands and the chick meets her.
    bool checkGirlCollision(zen::Node* chick, int girl);
    void updateLabel();
    void playZibNormal();
    void playZibHit();
    void playGirlHit(int girl);
    /// A girl dances, alternately unmirrored and mirrored.
    void playGirlDance(int girl);
    void generateCoin();
    void checkCoinPick();
    void doRemoveCoin(zen::Node* coin);
    /// End of the hand's throw: the next chick flutters in the hand.
    void setChickInHand();
    /// Invincibility: a song moment or the Zorvant skill.
    void wudi();
    void buwudi();
    void onBtnUseSkill(MagicInfo* skill) override;

    /// A lane is open while its girl stands.
    bool isLaneOpen(int lane) const { return lane >= 0 && lane < LANE_COUNT && spots[lane].x >= 0; }
    zen::Vec2 getSpot(int entry) const { return spots[entry]; }
    int getLane() const { return lane; }
    int getZibHits() const { return zibHits; }
    int getHitLimit() const { return hitLimit; }
    int getGirlHitsLeft(int girl) const { return girlHitsLeft[girl]; }
    bool isInvincible() const { return invincible; }
    zen::Sprite* getZib() const { return zib; }
    zen::Sprite* getAura() const { return aura; }
    zen::Sprite* getGirl(int girl) const { return girls[girl]; }
    zen::Label* getGirlLabel(int girl) const { return girlLabels[girl]; }
    zen::Label* getZibLabel() const { return zibLabel; }
    zen::Sprite* getHand() const { return hand.hand; }
    zen::Sprite* getCoin() const { return coin; }
    const zen::ObjectArray<zen::Sprite>* getChicks() const { return chicks; }
    LevelData3* getLevelData() const { return levelData; }

  protected:
    int getGameId() const override { return 3; }
    void onStartPlay() override;
    /// The hand stops, and so does the invincibility: no aura under the end dialog.
    void onRoundEnd(bool hasWon) override;
    /// 300 + 100 x (ZIB hits - hit limit) + 100 for each girl still standing.
    int computeScore(int timeUsed) override;
    float getTallyDelay() const override { return 0.6f; }
    float getFailDelay() const override { return 1.0f; }
    /// Invincibility at 0.1, 7.8, 14.6 and 22.0 s of the song.
    void armSongMoments() override;
    bool isClockToWin() const override { return true; }

  private:
    void initGirls();
    void initHand();

    zen::Vec2 spots[SPOT_COUNT];
    zen::Sprite* zib = nullptr;
    zen::Sprite* aura = nullptr;
    zen::Sprite* coin = nullptr;
    /// By tag: pink, golden, black.
    zen::Sprite* girls[LANE_COUNT] = {};
    zen::Label* girlLabels[LANE_COUNT] = {};
    int girlHitsLeft[LANE_COUNT] = {10, 10, 10};
    field::SweepingHand hand;
    zen::Sprite* chickInHand = nullptr;
    zen::Retained<zen::Action> handThrowAction;
    zen::Retained<zen::Action> chickFlutter;
    zen::Retained<zen::Action> zibHitAction;
    zen::Retained<zen::Action> auraAction;
    zen::Retained<zen::ObjectArray<zen::Sprite>> chicks;
    int zibHits = 0;
    int hitLimit = 2;
    bool invincible = false;
    int lane = CHANNEL_3_MIDDLE;
    zen::Label* zibLabel = nullptr;
    zen::Retained<LevelData3> levelData;
};
