// The base of the screens that show a row of swiped pages with two page arrows (the selector and the
// shop): it owns the pages and the page shown, and turns them the same way for both.
#pragma once

#include <vector>

#include "BaseLayer.h"
#include "engine/containers.h"
#include "engine/geometry.h"

namespace zen {
class Touch;
}
class PageLayer;

class PagedView : public BaseLayer {
  public:
    ~PagedView() override;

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
    /// Number of pages.
    int getPageTotal() const;
    /// The page shown, 1-based.
    int getCurrentPage() const { return currentPage; }

    /// The pages follow the finger.
    void onTouchesMoved(const std::vector<zen::Touch*>& touches) override;

  protected:
    /// A page turn takes `pageSeconds`; with `stopFirst` it stops the moves the pages were running.
    PagedView(float pageSeconds, bool stopFirst);
    /// Runs BaseLayer::init and starts an empty row of pages on page 1.
    bool init() override;
    /// Adds `page` as a child and as the next page of the row.
    void addPage(PageLayer* page);

    /// Where the current touch went down, in design points.
    zen::Vec2 touchStart;

  private:
    zen::ObjectArray<PageLayer>* pages = nullptr;  // retained
    int currentPage = 1;
    const float pageSeconds;
    const bool stopFirst;
};
