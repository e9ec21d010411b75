// One round of one game at one level, played by its bot from the start of play to the round's end:
// the unit of the balance report.
#pragma once

#include <functional>

#include "autoplay/PlayerModel.h"

class BaseGame;
class Button;

/// How a round went.
struct RoundOutcome {
    /// The round reached its end within the time allowed.
    bool finished = false;
    bool won = false;
    /// The score of a won round (0 for a loss).
    int score = 0;
    /// Seconds of play on the clock, and coins collected.
    int seconds = 0;
    int coins = 0;
};

/// Plays game `game` (a row of the table) at `level` with its bot reacting in `reaction` seconds. The
/// store is put at that level with the game's check point open and its teaching hint already shown; the
/// scene is started as the selector starts it. `runFrame` runs one frame of the host. Gives up after
/// `limitSeconds` of game time (finished false); a game not in the table gives finished false at once.
RoundOutcome playBotRound(int game, int level, float reaction, const std::function<void()>& runFrame,
                          float limitSeconds = 900);
/// The same with the bot's skill as well (PlayerSettings::skill).
RoundOutcome playBotRound(int game, int level, const PlayerSettings& player,
                          const std::function<void()>& runFrame, float limitSeconds = 900);

/// The continue button of the game's pause dialog while the game is paused (a bot's finger can land on
/// the pause button), else null.
Button* findContinueButton(BaseGame* game);
