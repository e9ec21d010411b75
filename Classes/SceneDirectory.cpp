// The list of startable scenes. Each scene adds its line here (explicit, so the linker keeps it).
#include "SceneDirectory.h"

#include <utility>

namespace {

struct NamedScene {
    const char* name;
    SceneDirectory::Factory factory;
};

// One line per scene: {"menu", &MainMenu::createScene}, ...
const std::vector<NamedScene>& table() {
    static const std::vector<NamedScene> scenes = {
    };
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
