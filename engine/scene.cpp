// Scenes: full-window roots of the node tree.
#include "engine/scene.h"

#include "engine/director.h"

namespace zen {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace zen
