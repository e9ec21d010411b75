// The shop: gold, free gold, the catalogue on two swiped pages, and the way back to where it was
// opened from.
#pragma once

#include "BaseLayer.h"
#include "engine/containers.h"
#include "engine/geometry.h"

namespace zen {
class Scene;
class Touch;
}  // namespace zen
class ShopPage;

class ShopView : public BaseLayer {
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
    bool init(int origin);
    ~ShopView() override;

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
    /// Shows the current gold and keeps the free-gold button just right of the number.
    void updateMoneyLabel();

    /// Next page, if there is one.
    void onBtnRight(void* data);
    /// Previous page, if there is one.
    void onBtnLeft(void* data);
    /// Pages without a running move spring back to their rest positions.
    void onBtnPageBack(void* data);
    /// The visible arrows fade out.
    void hideArrows();
    /// Shows only the arrow that leads to another page.
    void hideArrowLeftOrRight();
    /// Number of pages (2).
    int getPageTotal() const;

    void onTouchesBegan(const std::vector<zen::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<zen::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<zen::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<zen::Touch*>& touches) override;

    int getOrigin() const { return origin; }
    int getCurrentPage() const { return currentPage; }

  private:
    void settle(float d);

    int origin = ORIGIN_MENU;
    zen::ObjectArray<ShopPage>* pages = nullptr;  // retained
    int currentPage = 1;
    zen::Vec2 touchStart;
};
