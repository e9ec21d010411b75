// Scenes: full-window roots of the node tree.
#include "engine/scene.h"

#include "engine/director.h"

namespace zen {

uint64_t Scene::nextSerial() {
    static uint64_t lastSerial = 0;
    return ++lastSerial;
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace zen
