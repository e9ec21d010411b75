// The root of what the director shows.
#pragma once

#include "engine/node.h"

namespace zen {

/// A full-window root node (anchor (0, 0), content size = window size).
class Scene : public Node {
  public:
    /// An autoreleased, empty, window-sized scene.
    static Scene* create();
    bool init() override;
};

}  // namespace zen
