// A picked coin flying up to the coin counter.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace zen {
class Node;
class Sprite;
}  // namespace zen

namespace coinflight {

/// Its frame ("pop/" frames are never taken for a coin lying in the field by a bot).
extern const char* const FRAME;
/// Seconds from the pick to the arrival.
constexpr float SECONDS = 0.55f;
/// A coin from `from` to `to` on `parent` (z `z`) along an arc; `arrived` runs as it reaches the
/// counter, then the coin goes.
zen::Sprite* fly(zen::Node* parent, zen::Vec2 from, zen::Vec2 to, int z, std::function<void()> arrived);

}  // namespace coinflight
