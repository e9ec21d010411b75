// The title screen: start, shop, review and more-games buttons, the version and the reminder badges.
#pragma once

#include "BaseLayer.h"

namespace zen {
class Scene;
}

class MenuView : public BaseLayer {
  public:
    /// A new scene holding a new menu (autoreleased).
    static zen::Scene* createScene();
    static MenuView* create();
    bool init() override;

    /// To the game selector.
    void onBtnStart(void* data);
    /// To the shop, which returns here.
    void onBtnShop(void* data);
    /// To the review screen.
    void onBtnReview(void* data);
    /// To the more-games screen.
    void onBtnMore(void* data);

    /// The menu becomes ready and the banner shows.
    void onEntryTransitionFinished() override;
    /// Ignored until the menu is ready, then the exit question.
    void onBackKey() override;

    /// The entry transition has finished.
    bool isReady() const { return ready; }

  private:
    void addBadge(float x, float y);

    bool ready = false;
};
