// A short number or word that pops up where something counted ("+1", "x2") and floats away.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace zen {
class Label;
class Node;
}  // namespace zen

namespace pop {

/// A rimmed label of `text` at `at` on `parent` (z `z`): it springs up, rises and fades, then goes.
zen::Label* popText(zen::Node* parent, zen::Vec2 at, int z, const std::string& text, zen::Color3 colour,
                    float fontSize = 24.0f);
/// A little spring of the node's scale (a counter that changed), back to `rest`.
void bounce(zen::Node* node, float rest = 1.0f);

}  // namespace pop
