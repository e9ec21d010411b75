// A catalogue tile of the shop.
#include "view/ShopItem.h"

#include <string>

#include "common/Button.h"
#include "common/Singleton.h"
#include "engine/zen.h"
#include "view/ShopView.h"
#include "view/data/GameInfo.h"
#include "view/data/ShopItemConfig.h"

namespace {

// The avatar entry shows its price and text but is not sold.
constexpr int kAvatarIndex = 5;

// Lets the layout go on when a picture is missing: a null node counts as 0 x 0, so offsets derived
// from it shrink to their fixed parts.
zen::Size sizeOf(zen::Node* node) {
    return node ? node->getContentSize() : zen::Size();
}

zen::Sprite* addFrame(zen::Node* parent, const std::string& name, zen::Vec2 position) {
    zen::Sprite* sprite = zen::Sprite::createWithFrameName(name);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

ShopItem* ShopItem::create(ShopView* view, int index, zen::Vec2 position) {
    return zen::createAutoreleased<ShopItem>(view, index, position);
}

bool ShopItem::init(ShopView* shopView, int index, zen::Vec2 position) {
    if (!zen::Node::init()) return false;
    view = shopView;
    GameInfo* info = Singleton<GameInfo>::instance();
    ShopItemConfig* entry = info->getShopItemConfig(index);
    // An index without a catalogue entry fails here, before a child is added; the shop checks for
    // a null tile.
    if (!entry) return false;

    const zen::Size bgSize = sizeOf(addFrame(this, "selector/item_bg.png", zen::Vec2(0, 0)));
    const zen::Vec2 picturePosition(0, -7);
    const zen::Size pictureSize = sizeOf(addFrame(this, entry->image, picturePosition));
    zen::Sprite* panel = zen::Sprite::createWithFrameName("shop/desp_bg_01.png");
    const zen::Size panelSize = sizeOf(panel);
    // The panel hangs under the background and overlaps it by 5 points. With a background 100 high
    // and a panel 60 high, y is -50 - 30 + 5 = -75, so the panel's top edge lies at -45.
    const zen::Vec2 panelPosition(0, -bgSize.height / 2 - panelSize.height / 2 + 5);
    if (panel) {
        panel->setPosition(panelPosition);
        addChild(panel);
    }
    zen::Sprite* coin = zen::Sprite::createWithFrameName("shop/coin.png");
    const zen::Size coinSize = sizeOf(coin);
    // The coin's centre is 3 points inside the picture's left edge, and its top is 8 points under
    // the panel's top edge.
    const zen::Vec2 coinPosition(picturePosition.x - pictureSize.width / 2 + 3,
                                 panelPosition.y + panelSize.height / 2 - coinSize.height / 2 - 8);
    if (coin) {
        coin->setPosition(coinPosition);
        addChild(coin);
    }
    zen::Label* price = zen::Label::create(std::to_string(entry->price), "fonts/hylxtj.ttf", 25);
    price->setColor(zen::Color3(255, 204, 0));
    // Half the number's own width is added so that it starts 5 points right of the coin, however
    // many digits the price has.
    price->setPosition(coinPosition.x + coinSize.width / 2 + price->getContentSize().width / 2 + 5,
                       coinPosition.y);
    addChild(price);

    zen::Label* description = zen::Label::create(entry->description, "fonts/hkhbt.ttf", 12,
                                                 zen::Size(0.75f * panelSize.width, panelSize.height * 2 / 3),
                                                 zen::HAlign::LEFT, zen::VAlign::TOP);
    description->setColor(zen::Color3(255, 0, 0));
    description->setPosition(panelPosition.x, panelPosition.y - 10);
    addChild(description);

    const bool zh = info->isZH();
    // The press goes to the shop, not to this tile, and carries the entry pointer as its data. The
    // entry must therefore outlive the button.
    buyButton = Button::createButton(zh ? "shop/buy_01.png" : "shop/buy_01_en.png",
                                     zh ? "shop/buy_02.png" : "shop/buy_02_en.png", view,
                                     BUTTON_HANDLER(ShopView::onBtnBuy), entry);
    if (buyButton) {
        buyButton->setPosition(0, panelPosition.y - panelSize.height / 2);
        addChild(buyButton);
    }
    if (index == kAvatarIndex) {
        addFrame(this, "selector/lock.png", zen::Vec2(0, -8));
        // The button is hidden, not left out, so getBuyButton still returns it for this tile.
        if (buyButton) buyButton->setVisible(false);
    }
    setPosition(position);
    return true;
}
