// A number that belongs to a moving figure but is drawn above what flies across the field.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/retained.h"

namespace zen {
class Label;
}

/// Holds a label at a depth of the game's layer instead of under its figure: every frame it goes to the
/// figure's point, at the figure's scale but never smaller than a minimum drawn size, shown while the
/// figure is, and kept wholly on the screen below the HUD's top bar.
class LiftedLabel : public zen::Node {
  public:
    /// The HUD's depth: over the field's flying things and the feedback of play, under the dialogs.
    static constexpr int Z = 10000;
    /// About 11 pixels of digit height at 480 x 320 for the games' 25-point numbers.
    static constexpr float MIN_SCALE = 0.65f;
    /// Moves `label` (a child of its figure, at its point there) into a holder on `layer` at depth `z`.
    /// Null for a null label or one without a figure.
    static LiftedLabel* lift(zen::Label* label, zen::Node* layer, int z = Z, float minScale = MIN_SCALE);
    /// Where the holder is: the figure's point, on screen.
    void follow(float dt = 0);

  private:
    zen::Retained<zen::Node> figure;
    zen::Label* label = nullptr;
    zen::Vec2 point;
    float minScale = 1;
};
