// What a game scene draws over its field for the player: the HUD (pause, skills, clock, the round's
// coins) and the feedback of play (bursts, pops, springs, the coin's flight, the tally's count-up).
#pragma once

#include <string>

#include "common/SoundUtils.h"
#include "engine/geometry.h"
#include "view/game/FeedbackSpace.h"

namespace zen {
class Label;
class Layer;
class Node;
}  // namespace zen

class BaseGame;
class Button;
class CountDown;
class MagicInfo;

/// Owned by the game scene base, which it draws on: its nodes are children of the game's layer at the
/// HUD's depth. Neither the rules nor the bots read the feedback; the HUD's buttons call the base.
class GameHud {
  public:
    explicit GameHud(BaseGame& game);

    /// The pause button (first, under the dialogs the base builds next).
    void buildPauseBtn();
    /// The two skill buttons (hidden when not owned), the clock and the coin counter, with the rims and
    /// plates of their numbers.
    void build(MagicInfo* zorvantSkill, MagicInfo* sexyLadySkill);

    /// Enables or disables the pause button and both skill buttons; a disabled button drops its press.
    void setEnabled(bool enabled);
    /// The skill button's count label shows the skill's uses.
    void showSkillCount(MagicInfo* skill);
    /// The skill's button goes, with its link to the skill.
    void hideSkill(MagicInfo* skill);
    /// The clock shows a skill's seconds rising over it ("+20" or "-20").
    void showClockChange(int seconds);

    /// A throw (or a dodge) that counts, at `at`: a burst, a "+N" pop (none for 0), the counter's spring
    /// (when given), the sound.
    void playHit(zen::Vec2 at, zen::Node* counter, int points);
    /// Something that went wrong at `at`: a grey puff, the counter's spring (when given), a red pop of
    /// `popText` over the counter (when given) and the sound.
    void playMiss(zen::Vec2 at, zen::Node* counter, const char* popText, ACTION_SOUND effect);
    /// A throw leaves the hand; the counter of throws left (when given) springs.
    void playThrow(zen::Node* counter);
    /// A picked coin flies from its node to the coin counter, which then shows `count`.
    void flyCoin(zen::Node* coin, int count);
    /// The won round's tally on its dialog: its numbers count up, sparks fly round the panel (a second
    /// round of them when the win passed the level).
    void celebrateTally(zen::Layer* tally, const int values[3], bool levelPassed);
    /// Rims on the tally's three numbers.
    static void markTallyNumbers(zen::Layer* tally);

    /// A HUD number that reads on any art (a rim, and a dark plate under a light number), with an icon
    /// just left of it when `iconFrame` is given.
    static void markNumber(zen::Label* label, const char* iconFrame = nullptr);
    /// A button of the HUD or of a dialog that calls `handler` on the game.
    static Button* makeButton(const char* rest, const char* pressed, BaseGame* target,
                              void (BaseGame::*handler)(void*), void* data = nullptr);
    /// A line of the tally: "%s:  %d" with a text and a number.
    static std::string formatTallyLine(const char* name, int value);

    Button* getPauseBtn() const { return pauseBtn; }
    Button* getZorvantBtn() const { return zorvantBtn; }
    Button* getSexyLadyBtn() const { return sexyLadyBtn; }
    CountDown* getClock() const { return clock; }
    zen::Label* getCoinLabel() const { return coinLabel; }
    /// Moves both skill buttons by `dy` (a game whose field needs the room).
    void moveSkillButtons(float dy);

  private:
    void initSkillBtns(MagicInfo* zorvantSkill, MagicInfo* sexyLadySkill);
    void initClock();
    void initCoinLabel();
    Button* skillButton(MagicInfo* skill) const;

    /// A pop rising over the field, placed clear of the numbers.
    void popClear(zen::Vec2 at, const char* text, zen::Color3 colour, float fontSize = 24.0f);

    BaseGame& game;
    FeedbackSpace space;
    Button* pauseBtn = nullptr;
    Button* zorvantBtn = nullptr;
    Button* sexyLadyBtn = nullptr;
    CountDown* clock = nullptr;
    zen::Label* coinLabel = nullptr;
};
