// Game 1: ZIB dodges the chicks a sweeping hand throws at him across a field in perspective.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "view/game/BaseGame.h"

namespace zen {
class Action;
class FiniteTimeAction;
class FrameAnimation;
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace zen

class LevelData1;

/// A lane of ZIB or of a chick.
enum CHANNEL : int32_t {
    CHANNEL_LEFT = 0,
    CHANNEL_MIDDLE = 1,
    CHANNEL_RIGHT = 2,
};

/// The scene layer of check point 1.
class GameView : public BaseGame {
  public:
    /// Steps of depth: 0 is the farthest, 3 the nearest.
    static constexpr int STEP_COUNT = 4;
    static constexpr int LANE_COUNT = 3;
    /// Tags of the two counters: hits in a row, dodges in a row.
    static constexpr int HITS_LABEL_TAG = 1;
    static constexpr int DODGES_LABEL_TAG = 2;

    /// A new scene holding one GameView (autoreleased).
    static zen::Scene* createScene();
    static GameView* create();
    GameView();
    ~GameView() override;
    bool init() override;
    /// Shows the teaching hint when it is due, else starts play.
    void onEntryTransitionFinished() override;
    /// Releases the prepared actions.
    void onExit() override;

    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;

    void initHorse();
    void addHorse(int n, zen::Vec2 point);
    void showHint(float dt);
    void startGame();
    void checkUpdate(float dt);
    void throwChick(int lane);
    void checkCollision(float dt);
    /// A chick ends its flight (hit false) or hits ZIB (hit true).
    void onLanding(zen::Node* chick, bool hit);
    void updateLabel();
    void generateCoin();
    void pickCoin();
    void removeCoin(zen::Node* coin);
    /// Depth scale of a step: 0.7 + 0.1 x step.
    static float computeScale(int step);
    void playZib();
    void playZibLeft();
    void playZibRight();
    void playZibGo();
    void playZibHit();
    void playZibWin();
    void setChickInHand();
    void crazyTime(float dt);
    void playHorseAnim();
    void setHorseFirstFrame(zen::Node* horse);
    void unAttackbaleTime(float dt);
    void cancelUnattackable(float dt);
    void doCancelUnattackable();
    void onFinish() override;
    void onBtnUseSkill(MagicInfo* skill) override;
    void onGameWin();
    void onGameLose();
    void doAddUp();
    void playMagicBroken(zen::Node* chick);
    void onBtnRestart(void* sender) override;

    /// Where ZIB's feet stand for (lane, step), and where a chick aims for (lane, step).
    zen::Vec2 getZibSpot(int lane, int step) const { return spots[lane * STEP_COUNT + step]; }
    zen::Vec2 getChickTarget(int lane, int step) const { return spots[12 + lane * STEP_COUNT + step]; }
    /// The scale below which a chick has flown past ZIB at `step`.
    float getPassScale(int step) const { return passScales[step]; }

    int getLane() const { return lane; }
    int getStep() const { return step; }
    int getHitsInRow() const { return hitsInRow; }
    int getDodgesInRow() const { return dodgesInRow; }
    bool isInvincible() const { return invincible; }
    bool isRoundOver() const { return roundOver; }
    zen::Sprite* getZib() const { return zib; }
    zen::Sprite* getHand() const { return hand; }
    /// Chicks thrown and not yet landed; each chick's tag is its lane.
    const zen::ObjectArray<zen::Sprite>* getChicks() const { return chicks; }
    /// Coins by spot index (lane x 4 + step).
    const zen::IntDictionary<zen::Sprite>* getCoins() const { return coins; }
    LevelData1* getLevelData() const { return levelData; }

  private:
    void initCounters();
    void releasePrepared();
    void setFaceDir(bool right);
    /// ZIB's move to his spot for (lane, the current step) with the scale of the step.
    zen::FiniteTimeAction* moveToSpot(float seconds, int toLane) const;
    /// Stops ZIB's four animations, faces him and runs a copy of one prepared animation.
    void playZibAnim(bool faceRight, zen::Action* prepared, int tag);
    void stopAllAnim();
    /// Stops ZIB, plays the walk and brings him to his spot for the current step, then the dance.
    void walkToStep();
    /// Moves ZIB one lane; the lane changes at once, the picture follows in 0.3 s.
    void moveLane(int delta);
    void onChickFlown(zen::Node* chick);
    void endRound();
    zen::FrameAnimation* horseAnimation(zen::Node* horse) const;

    int lane = CHANNEL_MIDDLE;
    int step = 0;
    float passScales[STEP_COUNT];
    zen::Vec2 spots[24];
    zen::Sprite* zib = nullptr;
    zen::Sprite* hitSpark = nullptr;
    zen::Sprite* hand = nullptr;
    zen::Sprite* chickInHand = nullptr;
    zen::ObjectArray<zen::Sprite>* horses = nullptr;   // retained
    zen::ObjectArray<zen::Sprite>* chicks = nullptr;   // retained
    zen::IntDictionary<zen::Sprite>* coins = nullptr;  // retained
    int hitsInRow = 0;
    int dodgesInRow = 0;
    zen::Action* hitSparkAction = nullptr;  // retained
    zen::Action* danceAction = nullptr;     // retained
    zen::Sprite* aura = nullptr;
    zen::Action* auraAction = nullptr;  // retained
    bool invincible = false;
    zen::Action* handThrowAction = nullptr;   // retained
    zen::Action* chickReadyAction = nullptr;  // retained
    zen::Action* walkAction = nullptr;        // retained
    zen::Action* sidewaysAction = nullptr;    // retained
    zen::Action* hitAction = nullptr;         // retained
    zen::Vec2 touchStart;
    bool roundOver = false;
    LevelData1* levelData = nullptr;  // retained
    zen::Label* hitsLabel = nullptr;
    zen::Label* dodgesLabel = nullptr;
};
