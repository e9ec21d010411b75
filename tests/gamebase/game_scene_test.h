// What the game scene tests share: tapping a node where it is on screen and finding a button by its
// picture.
#pragma once

#include <string>

#include "common/Button.h"
#include "support/game_harness.h"

class GameSceneTest : public GameHarness {
  protected:
    /// Taps the node's anchor point where it is on screen.
    void tapNode(zen::Node* node) {
        ASSERT_NE(node, nullptr);
        const zen::Vec2 point = node->convertToWorldSpaceAR(zen::Vec2());
        tap(point.x, point.y);
    }
    /// The first button among `root`'s children showing `frame`, or null.
    static Button* buttonIn(zen::Node* root, const std::string& frame) {
        for (zen::Node* child : root->getChildren())
            if (auto* button = dynamic_cast<Button*>(child))
                if (button->getFrameName() == frame) return button;
        return nullptr;
    }
};
