// What the round asks for and how far along the player is, said on the field: a one-line goal as the
// round starts, small captions and pips beside the numbers that do not say it alone.
#pragma once

#include "engine/node.h"

namespace zen {
class Label;
}

namespace goal {

/// Seconds a banner or caption shows before it fades (then it goes).
constexpr float SHOWN_SECONDS = 3.0f;

/// The goal line at the top of the field, under the HUD's top bar, on a plate; it fades once read.
zen::Label* showBanner(zen::Node* layer, const char* text);
/// A small caption on a plate just under `number` (a HUD number), saying what it counts; it fades after
/// `seconds` (0: it stays).
zen::Label* addCaption(zen::Node* layer, zen::Label* number, const char* text, float seconds);

/// A row of pips: how many of `count` are done (filled).
class Pips : public zen::Node {
  public:
    static Pips* create(int count);
    void setFilled(int filled) { done = filled; }
    int getFilled() const { return done; }
    void draw(zen::Renderer& renderer, const zen::Affine& nodeToWorld) override;

  private:
    int total = 0;
    int done = 0;
};

}  // namespace goal
