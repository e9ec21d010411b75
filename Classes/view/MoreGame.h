// The more-games screen: a message about the studio's next game, and the way back to the menu.
#pragma once

#include "BaseLayer.h"

namespace zen {
class Scene;
}

class MoreGame : public BaseLayer {
  public:
    /// A new scene holding a new screen (autoreleased); the menu cross-fades to it in 0.3 s.
    static zen::Scene* createScene();
    static MoreGame* create();
    bool init() override;

    /// Restarts the more-games reminder when it was due (and saves), then returns to the menu.
    void onBtnBack(void* data);
};
