// The root of what the director shows.
#pragma once

#include <cstdint>

#include "engine/node.h"

namespace zen {

/// A full-window root node (anchor (0, 0), content size = window size).
class Scene : public Node {
  public:
    /// An autoreleased, empty, window-sized scene.
    static Scene* create();
    bool init() override;
    /// Numbers scenes in the order they were made, never twice: unlike its address, which a later scene
    /// can get once this one is freed, it tells scenes apart over a whole run.
    uint64_t getSerial() const { return serial; }

  private:
    static uint64_t nextSerial();
    const uint64_t serial = nextSerial();
};

}  // namespace zen
