// The shop catalogue table and the formatting of its descriptions.
#include "view/data/ShopItemConfig.h"

#include <cstdio>
#include <iterator>

#include "view/data/Lang.h"

namespace {

struct Entry {
    const char* image;
    int price;
    int amount;
    int uses;
    bool formatted;  // the description takes the amount and the uses
};

// The row position is the item id: init() stores the index as the id and also uses it to pick the
// description, so rows, ids and texts must stay in the same order. Row 3 costs 150 and gives
// strength 3 and 10 uses.
const Entry kCatalogue[] = {
    {"shop/skill_01.png", 200, 5, 5, true},       {"shop/skill_02.png", 150, 20, 5, true},
    {"shop/skill_slipper.png", 100, 2, 10, true}, {"shop/skill_brick.png", 150, 3, 10, true},
    {"shop/skill_bottle.png", 250, 4, 10, true},  {"shop/avatar.png", 500, 0, 1, false},
};

static_assert(std::size(kCatalogue) == Lang::r_l_shop_item_desp_count, "one entry per shop description");

}  // namespace

ShopItemConfig* ShopItemConfig::create(int index) {
    return zen::createAutoreleased<ShopItemConfig>(index);
}

bool ShopItemConfig::init(int index) {
    // Any index outside the table fails here, before the table or the texts are read.
    if (index < 0 || index >= Lang::r_l_shop_item_desp_count) return false;
    const Entry& entry = kCatalogue[index];
    id = index;
    price = entry.price;
    amount = entry.amount;
    uses = entry.uses;
    image = entry.image;
    const char* text = Lang::r_l_shop_item_desp[index];
    if (!entry.formatted) {
        description = text;
        return true;
    }
    char buffer[256];
    // The language text is itself the format, so it must take two integers, the amount first and
    // then the uses.
    std::snprintf(buffer, sizeof(buffer), text, amount, uses);
    description = buffer;
    return true;
}
