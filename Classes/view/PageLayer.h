// One horizontally swiped page of tiles, and the paging rules the selector and the shop share:
// rest positions, the finger drag with its rubber band, and the two page arrows.
#pragma once

#include "engine/containers.h"
#include "engine/geometry.h"
#include "engine/layer.h"
#include "engine/touch.h"

/// A plain full-window layer placed at x = index x window width.
class PageLayer : public zen::Layer {
  public:
    bool initPage(int index);
    /// The 0-based page index.
    int getIndex() const { return index; }

  protected:
    int index = 0;
    zen::Size winSize;
};

/// Paging of a row of pages one window width apart; page numbers are 1-based.
namespace Paging {

/// Tag of the right page arrow.
constexpr int kRightArrowTag = 12;
/// Tag of the left page arrow.
constexpr int kLeftArrowTag = 13;

/// Where page `index` (0-based) rests while page `currentPage` is shown.
zen::Vec2 restPosition(int index, int currentPage, float width);
/// A finger's horizontal step, slowed to a tenth once the pages are dragged past the first page's
/// rest position on page 1 or past the last page's on the last page.
float dragStep(float dx, int currentPage, int pageTotal, float firstPageX, float width);
/// Moves `page` to its rest position in `seconds` with an ease-back-out curve.
void moveToRest(PageLayer* page, int currentPage, float width, float seconds);
/// Each visible arrow stops, fades out in 0.3 s, then hides.
void fadeOutArrows(zen::Node* parent);
/// Hides both arrows at once; then the arrow that leads to another page (right on page 1, left on
/// the last page) comes back: 0.5 s later, fading in over 0.3 s.
void showArrowsFor(zen::Node* parent, int currentPage, int pageTotal);

/// Every page of `pages` that has no running action springs back to its rest position in 0.3 s.
template <class T>
void springBack(const zen::ObjectArray<T>& pages, int currentPage, float width) {
    for (T* page : pages)
        if (page->getNumberOfRunningActions() == 0) moveToRest(page, currentPage, width, 0.3f);
}

/// Every page moves to its rest position in `seconds`, stopping what it ran before when asked.
template <class T>
void moveAll(const zen::ObjectArray<T>& pages, int currentPage, float width, float seconds, bool stopFirst) {
    for (T* page : pages) {
        if (stopFirst) page->stopAllActions();
        moveToRest(page, currentPage, width, seconds);
    }
}

/// The pages follow the finger's last horizontal step (vertical movement is ignored).
template <class T>
void followFinger(const zen::ObjectArray<T>& pages, zen::Touch* touch, int currentPage, float width) {
    if (pages.empty()) return;
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    const float step =
        dragStep(dx, currentPage, static_cast<int>(pages.count()), pages.at(0)->getPositionX(), width);
    for (T* page : pages) page->setPositionX(page->getPositionX() + step);
}

/// Turns `delta` pages (+1 next, -1 previous) when that page exists, moving every page to its new
/// rest position in `seconds`; true when it turned.
template <class T>
bool turn(const zen::ObjectArray<T>& pages, int& currentPage, int delta, float width, float seconds,
          bool stopFirst) {
    const int target = currentPage + delta;
    if (target < 1 || target > static_cast<int>(pages.count())) return false;
    currentPage = target;
    moveAll(pages, currentPage, width, seconds, stopFirst);
    return true;
}

}  // namespace Paging
