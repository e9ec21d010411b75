// Page turns, spring-backs, arrows and finger drags of the paged screens.
#include "view/PagedView.h"

#include "engine/touch.h"
#include "view/PageLayer.h"

// Keeps a row of pages and the 1-based number of the one shown, and hands turns, spring-backs and
// arrow changes to the Paging helpers. init must succeed before the button and touch handlers run,
// because they dereference the page array it creates. After a turn the arrows are refreshed for
// the page now shown.
PagedView::PagedView(float seconds, bool stopMovesFirst) : pageSeconds(seconds), stopFirst(stopMovesFirst) {}

PagedView::~PagedView() {
    zen::releaseAndClear(pages);
}

bool PagedView::init() {
    if (!BaseLayer::init()) return false;
    pages = new zen::ObjectArray<PageLayer>();
    currentPage = 1;
    return true;
}

void PagedView::addPage(PageLayer* page) {
    addChild(page);
    pages->add(page);
}

int PagedView::getPageTotal() const {
    // The array is null until init has run; the count is then 0.
    return pages ? static_cast<int>(pages->count()) : 0;
}

void PagedView::onBtnRight(void*) {
    Paging::turn(*pages, currentPage, 1, winSize.width, pageSeconds, stopFirst);
    hideArrowLeftOrRight();
}

void PagedView::onBtnLeft(void*) {
    Paging::turn(*pages, currentPage, -1, winSize.width, pageSeconds, stopFirst);
    hideArrowLeftOrRight();
}

void PagedView::onBtnPageBack(void*) {
    Paging::springBack(*pages, currentPage, winSize.width);
}

void PagedView::hideArrows() {
    Paging::fadeOutArrows(this);
}

void PagedView::hideArrowLeftOrRight() {
    Paging::showArrowsFor(this, currentPage, getPageTotal());
}

void PagedView::onTouchesMoved(const std::vector<zen::Touch*>& touches) {
    // The row follows the first touch in the list alone.
    if (!touches.empty()) Paging::followFinger(*pages, touches.front(), currentPage, winSize.width);
}
