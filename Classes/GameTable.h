// The table of games: for each game its scene, the sprite sheets it needs beyond the shared ones,
// its difficulty record, its `--start` name and its bot. Adding a game is adding its row.
#pragma once

#include <memory>
#include <vector>

namespace zen {
class Object;
class Scene;
}  // namespace zen

class AutoPlayer;
class GameInfo;

/// One game of the table.
struct GameEntry {
    /// Check point id, 1..7.
    int id;
    /// Name of the game for `zorvant --start`.
    const char* startName;
    /// A new scene of the game (autoreleased); the sheets must be loaded first.
    zen::Scene* (*createScene)();
    /// Sheets loaded before the game starts and released back in the selector.
    std::vector<const char*> sheets;
    /// The game's difficulty record at the level it is played at now (owned by the store).
    zen::Object* (*levelRecord)(GameInfo& store);
    /// The bot that plays the game.
    std::unique_ptr<AutoPlayer> (*createBot)();
};

/// Every game, in check point order.
const std::vector<GameEntry>& gameTable();
/// The game with that check point id, or null.
const GameEntry* findGameEntry(int id);
