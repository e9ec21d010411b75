// The list of startable scenes. Each scene adds its line here (explicit, so the linker keeps it).
#include "SceneDirectory.h"

#include <utility>

#include "view/GameSelector.h"
#include "view/MenuView.h"
#include "view/MoreGame.h"
#include "view/ReviewView.h"
#include "view/ShopView.h"
#include "view/WidgetDemo.h"

namespace {

struct NamedScene {
    const char* name;
    SceneDirectory::Factory factory;
};

// The games, started as the selector starts them; a game whose scene does not exist yet is left out.
std::vector<NamedScene> withGames(std::vector<NamedScene> scenes) {
    static const NamedScene games[] = {
        {"game1", [] { return GameSelector::createGameScene(1); }},
        {"game2", [] { return GameSelector::createGameScene(2); }},
        {"game3", [] { return GameSelector::createGameScene(3); }},
        {"game4", [] { return GameSelector::createGameScene(4); }},
        {"game5", [] { return GameSelector::createGameScene(5); }},
        {"game6", [] { return GameSelector::createGameScene(6); }},
        {"game7", [] { return GameSelector::createGameScene(7); }},
    };
    for (int id = 1; id <= 7; ++id)
        if (GameSelector::hasGameScene(id)) scenes.push_back(games[id - 1]);
    return scenes;
}

// One line per scene: {"menu", &MainMenu::createScene}, ...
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
        if (name == entry.name) return entry.factory();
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
