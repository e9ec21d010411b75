// The base of every game scene: the HUD, the pause, fail and tally dialogs, skills and thrown items,
// the tasks that pause with the game, and the link to the game song.
#pragma once

#include "BaseLayer.h"
#include "common/SoundUtils.h"
#include "engine/containers.h"

namespace zen {
class Action;
class FiniteTimeAction;
class Label;
class Layer;
class Scene;
class Sprite;
}  // namespace zen

class Button;
class CountDown;
class MagicInfo;
class Task;

/// A game scene layer. Games run init() first, then build their playfield, set the clock and start.
class BaseGame : public BaseLayer, public SoundListener {
  public:
    /// Tag of the pause button.
    static constexpr int PAUSE_BTN_TAG = 999;
    /// Drawing order of the HUD and of the three dialogs, above every playfield node.
    static constexpr int HUD_Z = 10000;
    static constexpr int DIAG_Z = 10001;

    /// Makes the task list.
    BaseGame();
    /// Releases the combo animation, the task list and the items held.
    ~BaseGame() override;
    /// The HUD, the three dialogs, the current item, the skill buttons and the clock; then this layer
    /// becomes the current scene layer.
    bool init() override;
    /// From now on the game can be paused.
    void onEntryTransitionFinished() override;
    /// Unfired tasks are dropped with the scene, so none fires into a scene that has gone.
    void onExit() override;

    /// Acts as the pause button, except while the teaching hint is on screen.
    void onBackKey() override;
    /// Continue button of the pause dialog.
    virtual void onBtnContinue(void* sender);
    /// Selector buttons of the dialogs: back to the game selector.
    virtual void onBtnSelector(void* sender);
    /// The current thrown item was used up and replaced; games that show it refresh their hand.
    virtual void onMagicUsedUp();
    /// Applies a skill's effect (the use is already spent).
    virtual void onBtnUseSkill(MagicInfo* skill) = 0;
    /// Retry buttons: every game starts a new scene of itself through restartGame.
    virtual void onBtnRestart(void* sender);

    /// The item is the Zorvant skill (id 0) / the SexyLady skill (id 1).
    static bool isSkillZorvant(MagicInfo* skill);
    static bool isSkillSexyLady(MagicInfo* skill);
    /// The current thrown item is the chick.
    bool isChick();
    /// Writes the progress store's record.
    void saveData();
    /// Spends one use of a skill; the last use hides its button and removes it from the store.
    void reduceSkill(MagicInfo* skill);
    /// Hides the skill's button and removes the skill from the store.
    void onSkillUsedUp(MagicInfo* skill);
    /// Skill button handler; `sender` is the skill's MagicInfo.
    void onBtnSkill(void* sender);
    /// Spends one use of the thrown item after a landing; the last use brings the next best item.
    void reduceMagic();
    /// Pause button (also the back key and the app going to the background; sender may be null).
    void onBtnPause(void* sender);
    /// Slides the fail dialog in and saves.
    void showFailDiag();
    /// Slides the tally dialog in with the round's seconds, score and coins, credits the coins, saves.
    void showAddUpDiag(int time, int score, int coins);
    /// Replaces the running scene with `scene` through the 0.8 s tile fade; a retry costs nothing.
    void restartGame(zen::Scene* scene);
    /// The two skill buttons with their counts, hidden when the skill is not owned.
    void initSkillBtn();
    /// The tally and fail dialogs, above the screen.
    void initAddUpDiag();
    void initFailDiag();

    /// Starts a task that runs `action` on this layer after `delay` seconds and pauses with the game.
    Task* startTask(float delay, zen::FiniteTimeAction* action);

    /// The pause dialog is up.
    bool isPaused() const { return paused; }
    /// The fail or tally dialog is up: only its buttons lead on.
    bool isOver() const { return over; }
    /// Coins collected in this round.
    int getCoinCount() const { return coinCount; }
    /// The thrown item in use (not retained for the caller).
    MagicInfo* getCurMagic() const { return curMagic; }
    CountDown* getCountDown() const { return countDown; }
    zen::Layer* getPauseDiag() const { return pauseDiag; }
    zen::Layer* getAddUpDiag() const { return addUpDiag; }
    zen::Layer* getFailDiag() const { return failDiag; }
    const zen::ObjectArray<Task>* getTasks() const { return tasks; }

  protected:
    /// Enables or disables the pause button and both skill buttons.
    void setHudEnabled(bool enabled);
    /// The round has ended: the skill buttons stay disabled from now on.
    void lockSkills();
    /// The dark layer of a dialog: W x 2H, hidden, its content laid out between H and 2H.
    zen::Layer* createDiagLayer();
    /// The dialog panel "gameui/addup_bg.png" at (W / 2, 1.5 H) on a dialog layer, or null.
    zen::Sprite* addDiagPanel(zen::Layer* diag);
    /// Slides a dialog down by H in `seconds` with an ease-in of `rate`.
    void slideDiagIn(zen::Layer* diag, float seconds, float rate);
    void setSkillCountLabel(Button* button, MagicInfo* skill);
    void doHidePauseDiag();
    /// The item becomes the current thrown item (retained).
    void setCurMagic(MagicInfo* item);

    zen::Layer* pauseDiag = nullptr;
    zen::Layer* addUpDiag = nullptr;
    zen::Layer* failDiag = nullptr;
    bool paused = false;
    /// Coins collected in this round; the games add 1 per coin.
    int coinCount = 0;
    MagicInfo* curMagic = nullptr;       // retained
    MagicInfo* zorvantSkill = nullptr;   // retained, or null when not owned
    MagicInfo* sexyLadySkill = nullptr;  // retained, or null when not owned
    Button* zorvantBtn = nullptr;
    Button* sexyLadyBtn = nullptr;
    Button* pauseBtn = nullptr;
    /// "hitef/combo", 4 frames at 12 per second; games run copies on their combo effect.
    zen::Action* comboAnim = nullptr;  // retained
    CountDown* countDown = nullptr;
    /// Tasks that pause with the game.
    zen::ObjectArray<Task>* tasks = nullptr;  // retained
    bool over = false;
    bool skillsLocked = false;
    /// The scene's entry has finished. Before that there is nothing to pause yet.
    bool onStage = false;
    /// Set by a game while its field waits behind the teaching hint, cleared when play starts: a pause
    /// then would be undone by the start of play.
    bool startPending = false;
};
