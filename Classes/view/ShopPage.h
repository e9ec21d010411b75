// One page of three catalogue tiles in the shop.
#pragma once

#include "view/PageLayer.h"

class ShopPage : public PageLayer {
  public:
    /// The page with 0-based `index`, placed at x = index x window width (autoreleased).
    static ShopPage* create(int index);
    /// The plain init() stays callable beside the overloads below.
    using PageLayer::init;
    bool init(int index) { return initPage(index); }
};
