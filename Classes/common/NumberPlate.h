// A dark plate under a number of its own (the skill counts, the coin counter).
#pragma once

#include "engine/node.h"

/// A child of a label, drawn before it: a dark rounded box round the label's text, sized as it changes.
class NumberPlate : public zen::Node {
  public:
    /// Margin round the text, design points.
    static constexpr float MARGIN = 4.0f;
    /// Puts a plate under the label (once). Null for a null label.
    static NumberPlate* attach(zen::Node* label);
    /// The plate under a label, or null.
    static NumberPlate* of(const zen::Node* label);

    /// How far the plate reaches left of the text (an icon there), design points; MARGIN by default.
    void setLeftReach(float points) { leftReach = points; }
    float getLeftReach() const { return leftReach; }
    /// The plate shows only while its label's colour is light (a dark number that turns red).
    void setOnlyUnderLight(bool value) { onlyUnderLight = value; }
    /// Whether it is drawn now.
    bool isShowing() const;

    void draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) override;

  private:
    float leftReach = MARGIN;
    bool onlyUnderLight = false;
};
