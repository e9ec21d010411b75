// The base of every game scene: the round's flow, the pause, fail and tally dialogs, skills and thrown
// items, the tasks that pause with the game, and the link to the game song. The HUD and the feedback of
// play are its GameHud.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "BaseLayer.h"
#include "common/SoundUtils.h"
#include "engine/containers.h"
#include "engine/geometry.h"
#include "engine/retained.h"

namespace zen {
class Action;
class FiniteTimeAction;
class Label;
class Layer;
class Node;
class Scene;
class Sprite;
class Touch;
}  // namespace zen

class Button;
class CountDown;
class GameHud;
class MagicInfo;
class Task;

/// A game scene layer. Games run init() first, then build their playfield and set the clock; the base
/// runs the round: the teaching hint, the start of play, the song and its moments, the end of the round
/// (won or lost) with its effects, progress and coins, and the fail or tally dialog.
class BaseGame : public BaseLayer, public SoundListener {
  public:
    using BaseLayer::init;

    /// Tag of the pause button.
    static constexpr int PAUSE_BTN_TAG = 999;
    /// Drawing order of the HUD and of the three dialogs, above every playfield node.
    static constexpr int HUD_Z = 10000;
    static constexpr int DIAG_Z = 10001;

    /// Makes the task list.
    BaseGame();
    ~BaseGame() override;
    /// The HUD, the three dialogs, the current item, the skill buttons and the clock; then this layer
    /// becomes the current scene layer.
    bool init() override;
    /// From now on the game can be paused; the teaching hint comes up when it is due, else play starts.
    void onEntryTransitionFinished() override;
    /// Unfired tasks are dropped with the scene, so none fires into a scene that has gone.
    void onExit() override;

    /// Acts as the pause button, except while the teaching hint is on screen.
    void onBackKey() override;
    /// Continue button of the pause dialog.
    virtual void onBtnContinue(void* sender);
    /// Selector buttons of the dialogs: back to the game selector.
    virtual void onBtnSelector(void* sender);
    /// How the selector buttons make the selector's scene; the shell connects it (the games do not
    /// include the selector, which reads the table of games).
    static void setSelectorScene(zen::Scene* (*create)());
    /// The current thrown item was used up and replaced; games that show it refresh their hand.
    virtual void onMagicUsedUp();
    /// Applies a skill's effect (the use is already spent). The base has already put the SexyLady
    /// skill's seconds on the clock; games start their invincibility or combo on the Zorvant skill.
    virtual void onBtnUseSkill(MagicInfo* skill) = 0;
    /// Retry buttons: a new scene of the same game through restartGame.
    virtual void onBtnRestart(void* sender);
    /// The song has ended: it starts again and the game's moments count from its new start.
    void onFinish() override;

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
    /// Pause button (also the back key and the app going to the background; sender may be null). Every
    /// touch in progress is cancelled first: the game's cancel handling runs for it.
    void onBtnPause(void* sender);
    /// Slides the fail dialog in and saves.
    void showFailDiag();
    /// Slides the tally dialog in with the round's seconds, score and coins. The coins were credited
    /// when the round was won.
    void showAddUpDiag(int time, int score, int coins);
    /// Replaces the running scene with `scene` through the 0.8 s tile fade; a retry costs nothing.
    void restartGame(zen::Scene* scene);
    /// The tally and fail dialogs, above the screen.
    void initAddUpDiag();
    void initFailDiag();

    /// Starts a task that runs `action` on this layer after `delay` seconds and pauses with the game.
    Task* startTask(float delay, zen::FiniteTimeAction* action);

    /// Play begins (after the hint, or at entry): the clock, the song and its moments, the game's field.
    void startGame();
    /// The round ends, once: everything stops, a win's progress and coins are applied and saved at
    /// once, and the tally or fail dialog follows after the game's delay.
    void endRound(bool won);
    /// The clock's callback at zero: a win where the clock counts down to a win, else a loss.
    void onTimeUp();
    /// One coin picked in this round (none count once the round is over).
    void addCoinCount();
    /// The same for the coin node picked: it also flies to the coin counter.
    void addCoinCount(zen::Node* coin);

    /// The pause dialog is up.
    bool isPaused() const { return paused; }
    /// The round has been won or lost: touches, landings and the HUD change nothing any more.
    bool isOver() const { return over; }
    /// The round was won (meaningful once it is over).
    bool isWon() const { return won; }
    /// The score of the round won (0 before).
    int getRoundScore() const { return roundScore; }
    /// Play has started and the round is not over.
    bool isPlaying() const { return playing && !over; }
    /// The fail or tally dialog is on screen: only its buttons lead on.
    bool isEndDiagShown() const;
    /// Coins collected in this round.
    int getCoinCount() const { return coinCount; }
    /// The thrown item in use (not retained for the caller).
    MagicInfo* getCurMagic() const { return curMagic; }
    CountDown* getCountDown() const { return countDown; }
    zen::Layer* getPauseDiag() const { return pauseDiag; }
    zen::Layer* getAddUpDiag() const { return addUpDiag; }
    zen::Layer* getFailDiag() const { return failDiag; }
    const zen::ObjectArray<Task>* getTasks() const { return tasks; }

    /// The HUD's coin counter (the round's coins), drawn only.
    zen::Label* getCoinLabel() const;
    /// The HUD and the feedback of play, drawn over the field.
    GameHud* getHud() const { return hud.get(); }

  protected:
    // Feedback of play, drawn over the field: neither the rules nor the bots read it.
    /// A throw (or a dodge) that counts, at `at`: a burst, a "+N" pop (none for 0), the counter's spring
    /// (when given), the sound.
    void playHitFeedback(zen::Vec2 at, zen::Node* counter, int points = 1);
    /// Something that went wrong at `at` (a miss, a hit on the hero): a grey puff, the counter's
    /// spring (when given), a red pop of `popText` over the counter (when given) and the sound (by
    /// default the field's: its definition's miss sound).
    void playMissFeedback(zen::Vec2 at, zen::Node* counter = nullptr, const char* popText = nullptr,
                          int effect = -1);
    /// A throw leaves the hand; the counter of throws left (when given) springs.
    void playThrowFeedback(zen::Node* counter = nullptr);
    /// A HUD number that reads on any art (a rim), with an icon just left of it when `iconFrame` is given.
    static void markNumber(zen::Label* label, const char* iconFrame = nullptr);

    // What each game gives the round.
    /// Check point id of the game: its definition in the table of games.
    virtual int getGameId() const = 0;
    /// A new scene of this game, for the retry buttons (autoreleased): its definition's scene.
    virtual zen::Scene* createRetryScene();
    /// Play begins: the game's own timers and the moves of its field.
    virtual void onStartPlay() = 0;
    /// The round has ended: the game stops its field (hand, throwers). The base has already stopped the
    /// clock, the music, the song moments and every timer of this layer.
    virtual void onRoundEnd(bool hasWon);
    /// The score of a won round from the seconds it took: by the time bands of the game's definition
    /// (0 without); the game may add its own terms or score otherwise.
    virtual int computeScore(int timeUsed);
    /// The seconds shown on the tally's time line (games without a meaningful time show 0).
    virtual int getTallyTime() const;
    /// Seconds from the win to the tally / from the loss to the fail dialog.
    virtual float getTallyDelay() const { return 1.0f; }
    virtual float getFailDelay() const { return 0.5f; }
    /// The number the goal line says (its "%d"), e.g. the heroes to keep.
    virtual int getGoalNumber() const { return 0; }
    /// The goal line of the round, in the current language.
    void showGoal();
    /// The game's song, from its definition.
    MUSIC_FILE getSong() const;
    /// Arms the game's song moments with addSongMoment; runs at the start of play and at every song end.
    virtual void armSongMoments() {}
    /// True where the clock counts down to a win (the SexyLady skill then takes its seconds off).
    virtual bool isClockToWin() const { return false; }
    /// After a win, before the tally: the game's win pose. The default shows the tally after the delay;
    /// a game that walks its hero first calls startTallyTask() when the pose begins.
    virtual void playWinPose();

    /// A song moment: `callback` runs `seconds` after the song's start, pauses with the game, and is
    /// dropped when the song ends or the round is over.
    void addSongMoment(float seconds, std::function<void()> callback);
    /// Drops the song moments not yet reached.
    void dropSongMoments();
    /// The task that shows the tally after the game's delay.
    void startTallyTask();
    /// Runs `callback` once after `seconds`, pausing with the game and dropped with the scene.
    Task* startTask(float delay, std::function<void()> callback);

    /// Where each finger went down, kept by touch id until it lifts or is cancelled.
    void rememberTouchStarts(const std::vector<zen::Touch*>& touches);
    /// Where that finger went down (and forgets it); false when it went down before play or elsewhere.
    bool takeTouchStart(zen::Touch* touch, zen::Vec2& start);
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;

    /// Enables or disables the pause button and both skill buttons; a disabled button drops its press.
    void setHudEnabled(bool enabled);
    /// The SexyLady skill on the clock: seconds added, or taken off where the clock counts to a win.
    void applyClockSkill(MagicInfo* skill);
    /// The dark layer of a dialog: W x 2H, hidden, its content laid out between H and 2H.
    zen::Layer* createDiagLayer();
    /// The dialog panel "gameui/addup_bg.png" at (W / 2, 1.5 H) on a dialog layer, or null.
    zen::Sprite* addDiagPanel(zen::Layer* diag);
    /// Slides a dialog down by H in `seconds` with an ease-in of `rate`.
    void slideDiagIn(zen::Layer* diag, float seconds, float rate);
    /// The item becomes the current thrown item.
    void setCurMagic(MagicInfo* item);
    /// The teaching hint, whose dismissal starts play.
    void doShowHint(float dt);
    /// The dialog of the round's end, after its delay.
    void doShowEndDiag();

    zen::Layer* pauseDiag = nullptr;
    zen::Layer* addUpDiag = nullptr;
    zen::Layer* failDiag = nullptr;
    bool paused = false;
    /// Coins collected in this round; the games add 1 per coin.
    int coinCount = 0;
    zen::Retained<MagicInfo> curMagic;
    /// Null when not owned.
    zen::Retained<MagicInfo> zorvantSkill;
    zen::Retained<MagicInfo> sexyLadySkill;
    /// "hitef/combo", 4 frames at 12 per second; games run copies on their combo effect.
    zen::Retained<zen::Action> comboAnim;
    /// The round's clock, drawn by the HUD.
    CountDown* countDown = nullptr;
    /// Tasks that pause with the game; the song moments are among them.
    zen::Retained<zen::ObjectArray<Task>> tasks;
    std::vector<Task*> songMoments;
    std::map<int, zen::Vec2> touchStarts;
    bool over = false;
    bool won = false;
    bool playing = false;
    /// The score of a won round, taken at the win.
    int roundScore = 0;
    /// The scene's entry has finished. Before that there is nothing to pause yet.
    bool onStage = false;
    /// Set by a game while its field waits behind the teaching hint, cleared when play starts: a pause
    /// then would be undone by the start of play.
    bool startPending = false;
    std::unique_ptr<GameHud> hud;
};
