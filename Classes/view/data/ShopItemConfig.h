// One entry of the fixed shop catalogue: price, strength, uses per purchase, picture and text.
#pragma once

#include <string>

#include "engine/object.h"

class ShopItemConfig : public zen::Object {
  public:
    /// The autoreleased entry for catalogue index 0..5 (null for any other index). Its description
    /// is formatted in the language in use at the time of the call.
    static ShopItemConfig* create(int index);
    bool init(int index);

    /// Catalogue index 0..5, also the id of the item it sells.
    int id = 0;
    /// Price in gold.
    int price = 0;
    /// Strength given to a bought item (its attack).
    int amount = 0;
    /// Uses one purchase adds.
    int uses = 0;
    /// Picture file of the shop tile.
    std::string image;
    /// The tile's text.
    std::string description;
};
