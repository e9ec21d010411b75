// Pages and the paging rules shared by the selector and the shop.
#include "view/PageLayer.h"

#include "engine/zen.h"

// Places pages side by side and computes how the row moves. The functions in Paging keep no state:
// callers pass in the current page, the width and the first page's x, and the arrows are found by
// tag on the parent, where a missing one is skipped.
bool PageLayer::initPage(int pageIndex) {
    if (!zen::Layer::init()) return false;
    index = pageIndex;
    winSize = zen::Director::shared().getWinSize();
    setPosition(index * winSize.width, 0);
    return true;
}

namespace Paging {

namespace {

constexpr float kRubberBand = 10;

void fadeOutArrow(zen::Node* arrow) {
    if (!arrow || !arrow->isVisible()) return;
    arrow->stopAllActions();
    arrow->runAction(zen::Sequence::create({zen::FadeOut::create(0.3f), zen::Hide::create()}));
}

void bringBackArrow(zen::Node* arrow) {
    if (!arrow) return;
    arrow->runAction(
        zen::Sequence::create({zen::Delay::create(0.5f), zen::Show::create(), zen::FadeIn::create(0.3f)}));
}

}  // namespace

zen::Vec2 restPosition(int index, int currentPage, float width) {
    // The index counts from 0 and currentPage from 1, hence the - 1. At width 480 with page 3
    // shown, index 2 rests at 960 - 960 = 0 and index 1 at -480.
    return zen::Vec2(index * width - width * (currentPage - 1), 0);
}

float dragStep(float dx, int currentPage, int pageTotal, float firstPageX, float width) {
    // The first page's x stands for the whole row. With 3 pages of 480 on page 3 it rests at -960;
    // at -970 a step of -20 shrinks to -2, while +20 back counts in full.
    if (dx < 0 && currentPage == pageTotal && firstPageX < (1 - currentPage) * width) return dx / kRubberBand;
    if (dx > 0 && currentPage <= 1 && firstPageX > (currentPage - 1) * width) return dx / kRubberBand;
    return dx;
}

void moveToRest(PageLayer* page, int currentPage, float width, float seconds) {
    const zen::Vec2 rest = restPosition(page->getIndex(), currentPage, width);
    // Running actions are not stopped here, so a page still moving must be stopped or skipped by
    // the caller.
    page->runAction(zen::EaseBackOut::create(zen::MoveTo::create(seconds, rest)));
}

void fadeOutArrows(zen::Node* parent) {
    fadeOutArrow(parent->getChildByTag(kRightArrowTag));
    fadeOutArrow(parent->getChildByTag(kLeftArrowTag));
}

void showArrowsFor(zen::Node* parent, int currentPage, int pageTotal) {
    zen::Node* right = parent->getChildByTag(kRightArrowTag);
    zen::Node* left = parent->getChildByTag(kLeftArrowTag);
    // Both stop what they were doing: a fade-in still waiting from an earlier page would otherwise
    // show a second arrow on this one.
    for (zen::Node* arrow : {right, left}) {
        if (!arrow) continue;
        arrow->stopAllActions();
        arrow->setVisible(false);
    }
    if (currentPage == 1) bringBackArrow(right);
    if (currentPage == pageTotal) bringBackArrow(left);
}

}  // namespace Paging
