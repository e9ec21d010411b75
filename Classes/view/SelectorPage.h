// One page of six check-point tiles in the game selector.
#pragma once

#include "view/PageLayer.h"

class SelectorPage : public PageLayer {
  public:
    /// The page with 0-based `index`, placed at x = index x window width (autoreleased).
    static SelectorPage* create(int index);
    /// The plain init() stays callable beside the overloads below.
    using PageLayer::init;
    bool init(int index) { return initPage(index); }
};
