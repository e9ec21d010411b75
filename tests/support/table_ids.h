// Ids taken from the table of games, so that no test pins how many games a build has.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "view/data/GameDef.h"

/// An id that is no game of this build: one past the highest in the table.
inline int idOfNoGame() {
    int highest = 0;
    for (const GameDef& game : gameTable()) highest = std::max(highest, game.id);
    return highest + 1;
}

/// The ids of the games of this build, in table order.
inline std::vector<int> tableIds() {
    std::vector<int> ids;
    for (const GameDef& game : gameTable()) ids.push_back(game.id);
    return ids;
}

/// The `--start` name of the game with that id ("" for none).
inline std::string startNameOf(int id) {
    const GameDef* game = findGameDef(id);
    return game && game->startName ? game->startName : "";
}
