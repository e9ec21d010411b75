// A burst of sparks round a point: a hit, a splash, a celebration.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

/// A node of sparks flying out from its centre and fading; it removes itself when they have gone.
/// Its sprites show "pop/" frames only, which no bot looks for.
class Burst : public zen::Node {
  public:
    /// Frame of one spark and of the flash ring.
    static const char* const SPARK_FRAME;
    static const char* const RING_FRAME;
    /// Adds a burst of `sparks` sparks of that tint reaching `radius` points to `parent` at `at`, z `z`.
    static Burst* play(zen::Node* parent, zen::Vec2 at, int z, zen::Color3 tint, int sparks = 10,
                       float radius = 44.0f);
    /// The plain init() stays callable beside the one below.
    using zen::Node::init;
    /// The ring and the sparks, flying at once; the node goes when they have faded.
    bool init(zen::Color3 tint, int sparks, float radius);
};
