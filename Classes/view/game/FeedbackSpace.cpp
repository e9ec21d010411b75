// Feedback moves off the numbers: below the one it would cover, or beside it at the bottom.
#include "view/game/FeedbackSpace.h"

#include <algorithm>

#include "common/NumberPlate.h"
#include "engine/director.h"
#include "engine/label.h"

namespace {

// Finds a free spot for a burst or a pop. Each request gathers the boxes of the plated numbers
// afresh from the layer's node tree, adds the boxes claimed in this frame, and shifts the wanted
// centre until its own box meets none of them or the tries run out. The first request of a new
// frame clears the old claims, so a caller places first and claims the result afterwards.
bool shown(const zen::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void collect(const zen::Node& node, std::vector<zen::Rect>& boxes) {
    for (const zen::Node* child : node.getChildren()) {
        if (!child->isVisible()) continue;
        const auto* label = dynamic_cast<const zen::Label*>(child);
        const NumberPlate* plate = label ? NumberPlate::of(label) : nullptr;
        // The walk skips hidden children, but the layer or a node above it may be hidden too, so
        // shown() climbs to the root.
        if (plate && shown(label)) {
            const zen::Size size = label->getContentSize();
            const float m = NumberPlate::MARGIN;
            const zen::Vec2 a = label->convertToWorldSpace(zen::Vec2(-plate->getLeftReach(), -m / 2));
            const zen::Vec2 b = label->convertToWorldSpace(zen::Vec2(size.width + m, size.height + m / 2));
            boxes.emplace_back(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                               std::abs(b.y - a.y));
            continue;
        }
        collect(*child, boxes);
    }
}

}  // namespace

std::vector<zen::Rect> FeedbackSpace::numberBoxes(const zen::Node& layer) {
    std::vector<zen::Rect> boxes;
    collect(layer, boxes);
    return boxes;
}

zen::Rect FeedbackSpace::reach(zen::Vec2 at, zen::Size half, float rise) {
    return zen::Rect(at.x - half.width, at.y - half.height, 2 * half.width, 2 * half.height + rise);
}

zen::Vec2 FeedbackSpace::place(zen::Vec2 at, zen::Size half, float rise) {
    const unsigned long long now = zen::Director::shared().getFrameCount();
    if (now != frame) {
        frame = now;
        claimed.clear();
    }
    std::vector<zen::Rect> keepOff = numberBoxes(layer);
    keepOff.insert(keepOff.end(), claimed.begin(), claimed.end());
    const zen::Size screen = zen::Director::shared().getWinSize();
    // Highest centre whose rise still ends under the bar: on a screen 320 high, with half height
    // 28 and rise 30, it is 320 - 34 - 28 - 30 = 228.
    const float top = screen.height - TOP_BAR - half.height - rise;
    zen::Vec2 c = at;
    for (int tries = 0; tries < 12; ++tries) {
        // std::clamp needs its low bound not above its high one; std::max ensures that for a box
        // larger than the screen.
        c.x = std::clamp(c.x, half.width, std::max(half.width, screen.width - half.width));
        c.y = std::clamp(c.y, half.height, std::max(half.height, top));
        const zen::Rect box = reach(c, half, rise);
        auto hit = std::find_if(keepOff.begin(), keepOff.end(),
                                [&](const zen::Rect& r) { return r.intersects(box); });
        if (hit == keepOff.end()) return c;
        // Below what it would cover; where there is no room below, beside it.
        const float below = hit->minY() - half.height - rise - 2;
        // A number starting at y 200 sends a box of half height 28 without rise to 170, so its top
        // is at 198.
        if (below >= half.height)
            c.y = below;
        else
            c.x = hit->maxX() + half.width + 2;
    }
    return c;
}

void FeedbackSpace::claim(const zen::Rect& box) {
    claimed.push_back(box);
}
