// Where the feedback of play may go on a game's layer: clear of the numbers it shows.
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace zen {
class Node;
}

/// Places bursts and pops clear of every number on the layer (the labels on plates, with their icons),
/// under the HUD's top bar and on screen, and not on a pop already placed in the same frame.
class FeedbackSpace {
  public:
    /// The HUD's top bar (the coin plate): feedback stays under it.
    static constexpr float TOP_BAR = 34;

    explicit FeedbackSpace(zen::Node& layer) : layer(layer) {}
    /// The centre nearest `at` (moved down, or else aside) for a box of half size `half` that also
    /// rises by `rise` points while it shows.
    zen::Vec2 place(zen::Vec2 at, zen::Size half, float rise = 0);
    /// A pop now shows in `box` (world points); later pops of this frame keep off it.
    void claim(const zen::Rect& box);
    /// The box a feedback of half size `half` rising by `rise` covers from centre `at`.
    static zen::Rect reach(zen::Vec2 at, zen::Size half, float rise);
    /// The boxes (world points, plates and icons included) of the numbers shown on the layer.
    static std::vector<zen::Rect> numberBoxes(const zen::Node& layer);

  private:
    zen::Node& layer;
    unsigned long long frame = ~0ull;
    std::vector<zen::Rect> claimed;
};
