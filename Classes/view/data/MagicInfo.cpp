// Items: the pictures and animations of each kind and the strength its catalogue entry gives it.
#include "view/data/MagicInfo.h"

#include "common/Singleton.h"
#include "view/data/GameInfo.h"
#include "view/data/ShopItemConfig.h"

namespace {

struct Look {
    int id;
    const char* iconImg;
    const char* itemImg;
    const char* brokenImgs;
    int brokenFrames;
    int attack;  // 0 keeps the catalogue's amount
};

// The chick's look is the default, for the skills and the avatar too.
const Look kChick = {MAGIC_CHICK, "gameui/icon_chick.png", "chick.png", "magic/chick", 3, 0};
const Look kLooks[] = {
    {MAGIC_SLIPPER, "gameui/icon_slipper.png", "slipper.png", "magic/chick", 3, 2},
    {MAGIC_BRICK, "gameui/icon_brick.png", "brick.png", "magic/brick", 3, 3},
    {MAGIC_BOTTLE, "gameui/icon_bottle.png", "bottle.png", "magic/bottle", 3, 4},
};

}  // namespace

MagicInfo* MagicInfo::create(int id) {
    return zen::createAutoreleased<MagicInfo>(id);
}

bool MagicInfo::init(int id) {
    this->id = id;
    brokenFrames = 3;
    if (id <= MAGIC_AVATAR) {
        ShopItemConfig* entry = Singleton<GameInfo>::instance()->getShopItemConfig(id);
        attack = entry ? entry->amount : 1;
    }
    brokenImgs = "magic/chick";
    if (id == MAGIC_GOLD) {
        iconImg = itemImg = "gold/gold_01.png";
        brokenImgs = "goldef/gold_ef";
        brokenFrames = 2;
        attack = 0;
        return true;
    }
    const Look* look = &kChick;
    for (const Look& candidate : kLooks) {
        if (candidate.id == id) look = &candidate;
    }
    iconImg = look->iconImg;
    itemImg = look->itemImg;
    brokenImgs = look->brokenImgs;
    brokenFrames = look->brokenFrames;
    if (look->attack > 0) attack = look->attack;
    return true;
}
