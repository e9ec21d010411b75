// The scenes `--start` opens by name: the front-end's listed here (explicit, so the linker keeps them),
// the games under their names in the table of games.
#include "SceneDirectory.h"

#include <utility>

#include "view/GameSelector.h"
#include "view/MenuView.h"
#include "view/MoreGame.h"
#include "view/ReviewView.h"
#include "view/ShopView.h"
#include "view/WidgetDemo.h"
#include "view/data/GameDef.h"

namespace {

struct NamedScene {
    const char* name;
    SceneDirectory::Factory factory;
    /// A game's check point id (its scene comes through the selector's start of a game), else 0.
    int gameId = 0;

    NamedScene(const char* sceneName, SceneDirectory::Factory make) : name(sceneName), factory(make) {}
    NamedScene(const char* sceneName, int id) : name(sceneName), factory(nullptr), gameId(id) {}
    zen::Scene* create() const { return gameId ? GameSelector::createGameScene(gameId) : factory(); }
};

// The games, started as the selector starts them, under the names of the table of games.
std::vector<NamedScene> withGames(std::vector<NamedScene> scenes) {
    for (const GameDef& game : gameTable()) scenes.push_back({game.startName, game.id});
    return scenes;
}

// One line per front-end scene: {"menu", &MenuView::createScene}, ...
const std::vector<NamedScene>& table() {
    static const std::vector<NamedScene> scenes = withGames({
        {"menu", &MenuView::createScene},
        {"selector", &GameSelector::createScene},
        {"shop", [] { return ShopView::createScene(ShopView::ORIGIN_MENU); }},
        {"more", &MoreGame::createScene},
        {"review", &ReviewView::createScene},
        {"demo", &WidgetDemo::createScene},
    });
    return scenes;
}

}  // namespace

zen::Scene* SceneDirectory::create(const std::string& name) {
    for (const auto& entry : table())
        if (name == entry.name) return entry.create();
    return nullptr;
}

bool SceneDirectory::has(const std::string& name) {
    for (const auto& entry : table())
        if (name == entry.name) return true;
    return false;
}

std::vector<std::string> SceneDirectory::names() {
    std::vector<std::string> result;
    for (const auto& entry : table()) result.push_back(entry.name);
    return result;
}
