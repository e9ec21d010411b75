// The shop: gold, free gold, the catalogue on two swiped pages, and the way back to where it was
// opened from.
#pragma once

#include "view/PagedView.h"

namespace zen {
class Scene;
class Touch;
}  // namespace zen

class ShopView : public PagedView {
  public:
    /// Where the shop was opened from (the back button returns there).
    enum ORIGIN { ORIGIN_MENU = 1, ORIGIN_SELECTOR = 2 };
    /// Tag of the gold label.
    static constexpr int kGoldLabelTag = 22;
    /// Tag of the free-gold button.
    static constexpr int kFreeGoldTag = 23;

    /// A new scene holding a new shop opened from `origin` (1 menu, 2 selector), autoreleased.
    static zen::Scene* createScene(int origin);
    static ShopView* create(int origin);
    /// Pages turn in 0.5 s alongside a spring-back still running.
    ShopView();
    /// The plain init() stays callable beside the overloads below.
    using PagedView::init;
    bool init(int origin);

    /// Back to the scene the shop was opened from; `data` carries the origin.
    void onBtnBack(void* data);
    /// Buys the catalogue entry `data` (a ShopItemConfig) when the gold suffices.
    void onBtnBuy(void* data);
    /// Free gold: 5 more, saved at once.
    void onBtnBuyRmb(void* data);
    /// The offer button; it does nothing.
    void onBtnFree(void* data);
    /// An external reward arrived; it changes nothing.
    void onRmbBuyOk();
    /// Shows the current gold and keeps the free-gold button just right of the number; the sign counts
    /// to it from the number it showed, at once or, with `held`, once doCountGold is called.
    void updateMoneyLabel(bool held = false);
    /// A count held by updateMoneyLabel runs now (the purchase's dialog has closed).
    void doCountGold();

    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;

    /// Where the shop was opened from (ORIGIN).
    int getOrigin() const { return origin; }

  private:
    void settle(float d);

    int origin = ORIGIN_MENU;
    /// The gold the sign showed before a purchase whose count waits for its dialog to close.
    int heldGold = 0;
};
