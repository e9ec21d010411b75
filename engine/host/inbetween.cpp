// Drawing the running scene between its last two steps.
#include "engine/host/inbetween.h"

#include <cmath>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace zen {

namespace {

float partWay(float from, float to, float between) {
    return from + (to - from) * between;
}

}  // namespace

Inbetween::Pose Inbetween::poseOf(const Node& node) {
    return Pose{node.getParent(), &typeid(node),    node.getPosition(),
                node.getScaleX(), node.getScaleY(), node.getRotation()};
}

void Inbetween::keep(const Node& node) {
    last.emplace(&node, poseOf(node));
    for (const Node* child : node.getChildren()) keep(*child);
}

void Inbetween::keepPoses() {
    before.swap(last);
    last.clear();
    // A transition draws its scenes itself: they show as the step left them.
    Director& director = Director::shared();
    if (director.getRunningScene() && !director.isInTransition()) keep(*director.getRunningScene());
}

void Inbetween::forget() {
    before.clear();
    last.clear();
}

void Inbetween::place(Node& node, float between) {
    const auto kept = before.find(&node);
    if (kept != before.end()) {
        const Pose& from = kept->second;
        const Pose to = poseOf(node);
        // The same node where it was (an address may be a new node's by now: it has another parent, is
        // of another kind, or is elsewhere), not mirrored or put elsewhere at once.
        const bool near =
            from.parent == to.parent && *from.type == *to.type &&
            std::hypot(to.position.x - from.position.x, to.position.y - from.position.y) <= kMostMove &&
            std::signbit(from.scaleX) == std::signbit(to.scaleX) &&
            std::signbit(from.scaleY) == std::signbit(to.scaleY) &&
            std::fabs(to.rotation - from.rotation) <= kMostTurn;
        if (near && (from.position != to.position || from.scaleX != to.scaleX || from.scaleY != to.scaleY ||
                     from.rotation != to.rotation)) {
            saved.push_back(Saved{&node, to.position, to.scaleX, to.scaleY, to.rotation});
            node.setPosition(Vec2(partWay(from.position.x, to.position.x, between),
                                  partWay(from.position.y, to.position.y, between)));
            node.setScaleX(partWay(from.scaleX, to.scaleX, between));
            node.setScaleY(partWay(from.scaleY, to.scaleY, between));
            node.setRotation(partWay(from.rotation, to.rotation, between));
        }
    }
    for (Node* child : node.getChildren()) place(*child, between);
}

void Inbetween::draw(Renderer& renderer, float between) {
    Director& director = Director::shared();
    Scene* scene = director.getRunningScene();
    if (scene && between < 1 && !before.empty() && !director.isInTransition()) place(*scene, between);
    director.drawScene(renderer);
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        it->node->setPosition(it->position);
        it->node->setScaleX(it->scaleX);
        it->node->setScaleY(it->scaleY);
        it->node->setRotation(it->rotation);
    }
    saved.clear();
}

}  // namespace zen
