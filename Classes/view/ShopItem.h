// One catalogue tile of the shop: picture, price, description and its buy button.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

class Button;
class ShopView;

class ShopItem : public zen::Node {
  public:
    /// The tile of catalogue entry `index`, centred at `position`, buying through `view` (autoreleased).
    static ShopItem* create(ShopView* view, int index, zen::Vec2 position);
    /// The plain init() stays callable beside the overloads below.
    using zen::Node::init;
    bool init(ShopView* view, int index, zen::Vec2 position);

    /// The buy button (hidden on the avatar tile, which is not for sale), or null.
    Button* getBuyButton() const { return buyButton; }

  private:
    ShopView* view = nullptr;     // not owned: the shop contains the tile
    Button* buyButton = nullptr;  // a child
};
