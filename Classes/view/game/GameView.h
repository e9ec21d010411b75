// Game 1: ZIB dodges the chicks a sweeping hand throws at him across a field in perspective.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "view/game/BaseGame.h"

namespace goal {
class Pips;
}  // namespace goal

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
    /// Null when the stage cannot be built.
    static GameView* create();
    using BaseGame::init;
    GameView();
    ~GameView() override;
    bool init() override;
    /// Releases the prepared actions.
    void onExit() override;

    /// Remembers where a swipe begins (ignored while paused or after the round).
    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    /// A swipe of more than 5 points moves ZIB one lane.
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;

    /// The seven horses in the background.
    void initHorse();
    /// Horse `n` (1..7) at `point`, tagged n x 10 + 1, carrying its own 2-frame animation.
    void addHorse(int n, zen::Vec2 point);
    /// Every 0.2 s: may place a coin and may throw a chick into the lane under the hand.
    void checkUpdate(float dt);
    /// A chick flies from the hand towards ZIB's head height for (lane, his step now).
    void throwChick(int lane);
    /// Every 0.02 s: the coin under ZIB is picked; at most one chick hits him.
    void checkCollision(float dt);
    /// A chick ends its flight (hit false) or hits ZIB (hit true).
    void onLanding(zen::Node* chick, bool hit);
    /// Shows hits in a row (tag 1) and dodges in a row (tag 2).
    void updateLabel();
    /// Sometimes a coin beside ZIB at his step (never two at one step).
    void generateCoin();
    /// Starts the pick-up of a coin on ZIB's spot.
    void pickCoin();
    /// End of a coin's pick-up or expiry: a picked one adds to the coin counter.
    void removeCoin(zen::Node* coin);
    /// Depth scale of a step: 0.7 + 0.1 x step.
    static float computeScale(int step);
    /// ZIB dances on his spot.
    void playZib();
    /// ZIB's animations: sideways (mirrored to the left), walk, hit.
    void playZibLeft();
    void playZibRight();
    void playZibGo();
    void playZibHit();
    /// ZIB walks; the tally follows 1 s later.
    void playZibWin();
    /// End of the hand's throw: the next chick is ready in the hand.
    void setChickInHand();
    /// Song moment (49 s): every horse goes wild, then the usual cycle.
    void crazyTime(float dt);
    /// Each horse twitches 5 times, then rests 12 to 15 s, forever.
    void playHorseAnim();
    void setHorseFirstFrame(zen::Node* horse);
    /// Song moment (53.4 s) or the Zorvant skill: 5 s of invincibility ...
    void unAttackbaleTime(float dt);
    /// ... then 2 s of blinking, still invincible ...
    void cancelUnattackable(float dt);
    /// ... then none.
    void doCancelUnattackable();
    /// Zorvant: invincibility now.
    void onBtnUseSkill(MagicInfo* skill) override;
    /// The fifth dodge in a row at the nearest step.
    void onGameWin();
    /// The clock has reached zero.
    void onGameLose();
    /// End of a broken chick's animation.
    void playMagicBroken(zen::Node* chick);

    /// Where ZIB's feet stand for (lane, step), and where a chick aims for (lane, step).
    zen::Vec2 getZibSpot(int lane, int step) const;
    zen::Vec2 getChickTarget(int lane, int step) const;
    /// The scale below which a chick has flown past ZIB at `step`.
    float getPassScale(int step) const;

    /// ZIB's lane (CHANNEL) and step (0..3).
    int getLane() const { return lane; }
    int getStep() const { return step; }
    int getHitsInRow() const { return hitsInRow; }
    int getDodgesInRow() const { return dodgesInRow; }
    bool isInvincible() const { return invincible; }
    zen::Sprite* getZib() const { return zib; }
    zen::Sprite* getHand() const { return hand; }
    /// Chicks thrown and not yet landed; each chick's tag is its lane.
    const zen::ObjectArray<zen::Sprite>* getChicks() const { return chicks; }
    /// Coins by spot index (lane x 4 + step).
    const zen::IntDictionary<zen::Sprite>* getCoins() const { return coins; }
    LevelData1* getLevelData() const { return levelData; }

  protected:
    int getGameId() const override { return 1; }
    /// The hand's throws and the hit test.
    void onStartPlay() override;
    /// The hand stops.
    void onRoundEnd(bool hasWon) override;
    /// Wild horses at 49 s, invincibility at 53.4 s.
    void armSongMoments() override;
    /// ZIB walks to the middle lane, then the win pose and the tally.
    void playWinPose() override;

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
    zen::FrameAnimation* horseAnimation(zen::Node* horse) const;

    int lane = CHANNEL_MIDDLE;
    int step = 0;
    zen::Sprite* zib = nullptr;
    zen::Sprite* hitSpark = nullptr;
    zen::Sprite* hand = nullptr;
    zen::Sprite* chickInHand = nullptr;
    zen::Retained<zen::ObjectArray<zen::Sprite>> horses;
    zen::Retained<zen::ObjectArray<zen::Sprite>> chicks;
    zen::Retained<zen::IntDictionary<zen::Sprite>> coins;
    int hitsInRow = 0;
    int dodgesInRow = 0;
    zen::Retained<zen::Action> hitSparkAction;
    zen::Retained<zen::Action> danceAction;
    zen::Sprite* aura = nullptr;
    zen::Retained<zen::Action> auraAction;
    bool invincible = false;
    zen::Retained<zen::Action> handThrowAction;
    zen::Retained<zen::Action> chickReadyAction;
    zen::Retained<zen::Action> walkAction;
    zen::Retained<zen::Action> sidewaysAction;
    zen::Retained<zen::Action> hitAction;
    zen::Retained<LevelData1> levelData;
    zen::Label* hitsLabel = nullptr;
    zen::Label* dodgesLabel = nullptr;
    /// The dodges in a row as pips of the five a step takes, and the step of the four.
    goal::Pips* streakPips = nullptr;
    zen::Label* stepLabel = nullptr;
};
