// The scenes `zorvant --start NAME` can open directly, by name.
#pragma once

#include <string>
#include <vector>

namespace zen {
class Scene;
}

/// Named scene factories: the front-end, the games and the widget demo.
class SceneDirectory {
  public:
    using Factory = zen::Scene* (*)();
    /// The scene of that name, newly created (autoreleased), or null for an unknown name.
    static zen::Scene* create(const std::string& name);
    static bool has(const std::string& name);
    /// Known names, in the order they are listed.
    static std::vector<std::string> names();
};
