// A ring round the throwing hand that fills with the throw's power.
#pragma once

#include "engine/node.h"
#include "engine/retained.h"

class ProgressBar;

/// A ring of segments: the filled share follows setPower (0..1), or the power bar it follows, from the
/// top clockwise, its colour going from yellow to red as it fills. Drawn with solid boxes, no sprite.
class ChargeRing : public zen::Node {
  public:
    static constexpr int SEGMENTS = 28;
    /// An autoreleased ring of that radius (design points), empty and hidden.
    static ChargeRing* create(float radius);
    /// A ring on `parent` at `at` that shows the bar's share of its maximum from now on.
    static ChargeRing* follow(zen::Node* parent, zen::Vec2 at, ProgressBar* bar, float radius = 26.0f);
    /// The plain init() stays callable beside the one below.
    using zen::Node::init;
    bool init(float radius);
    /// The filled share, clamped to 0..1; a ring with no power hides itself.
    void setPower(float share);
    /// The filled share now (the bar's, when it follows one).
    float getPower() const;

    void draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) override;

  private:
    float radius = 30;
    float power = 0;
    zen::Retained<ProgressBar> bar;
};
