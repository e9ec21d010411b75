// A picture between two game steps: the running scene drawn with its nodes part way between where the
// step before the last left them and where the last one did.
#pragma once

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

namespace zen {

class Node;
class Renderer;

/// Keeps the poses (position, scale, rotation) of the running scene's nodes after each step and draws
/// the scene between the last two. A node is moved part way only when it was there at both steps
/// under the same parent and moved little (a node put elsewhere at once is drawn where it is now);
/// everything else (pictures, colours, new nodes) is drawn as the last step left it. The nodes get
/// their own values back before the draw returns, so the game's steps are not changed by it.
class Inbetween {
  public:
    /// After each step.
    void keepPoses();
    /// Forgets the poses kept (the next draws show the last step whole until two steps are kept).
    void forget();
    /// Draws the running scene `between` (0: the step before the last, 1: the last) of the way.
    void draw(Renderer& renderer, float between);

    /// The farthest a node may move in one step, in its parent's points, and still be drawn between.
    static constexpr float kMostMove = 48;
    /// The largest turn in one step, degrees, drawn between (a larger one is a jump).
    static constexpr float kMostTurn = 90;

  private:
    struct Pose {
        const Node* parent = nullptr;
        const std::type_info* type = nullptr;
        Vec2 position;
        float scaleX = 1, scaleY = 1, rotation = 0;
    };
    /// A node's values, and the node they go back to after a draw.
    struct Saved {
        Node* node;
        Vec2 position;
        float scaleX, scaleY, rotation;
    };
    static Pose poseOf(const Node& node);
    void keep(const Node& node);
    void place(Node& node, float between);

    std::unordered_map<const Node*, Pose> before, last;
    std::vector<Saved> saved;
};

}  // namespace zen
