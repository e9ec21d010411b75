// The bot base: sights of the drawn scene, perceived late, and gestures played out frame by frame.
#include "autoplay/SceneBot.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

// Sights kept after they are perceived, for what moves between them.
const double kMemorySeconds = 1.0;

void look(const zen::Node* node, const zen::Affine& parentToWorld, Sight& sight) {
    if (!node->isVisible()) return;
    const zen::Affine toWorld = parentToWorld.concat(node->nodeToParentTransform());
    if (auto* sprite = dynamic_cast<const zen::Sprite*>(node)) {
        SeenSprite seen;
        seen.id = sprite;
        seen.parent = sprite->getParent();
        seen.frame = sprite->getFrameName();
        seen.file = sprite->getFileName();
        const zen::Size content = sprite->getContentSize();
        seen.position = toWorld.apply(sprite->getAnchorPointInPoints());
        const zen::Vec2 corner = toWorld.apply(zen::Vec2(0, 0));
        const zen::Vec2 across = toWorld.apply(zen::Vec2(content.width, 0));
        const zen::Vec2 up = toWorld.apply(zen::Vec2(0, content.height));
        seen.size = zen::Size(std::hypot(across.x - corner.x, across.y - corner.y),
                              std::hypot(up.x - corner.x, up.y - corner.y));
        seen.scale = sprite->getScaleX();
        seen.z = sprite->getZOrder();
        seen.flipX = sprite->isFlipX();
        sight.sprites.push_back(seen);
    }
    for (const zen::Node* child : node->getChildren()) look(child, toWorld, sight);
}

int framesOf(float seconds) {
    const float frame = zen::Director::shared().getAnimationInterval();
    return std::max(0, static_cast<int>(std::lround(seconds / (frame > 0 ? frame : 0.02f))));
}

}  // namespace

Sight Sight::of(zen::Node* scene, double time) {
    Sight sight;
    sight.time = time;
    if (scene) look(scene, zen::Affine::identity(), sight);
    return sight;
}

std::vector<const SeenSprite*> Sight::showing(const std::string& prefix) const {
    std::vector<const SeenSprite*> found;
    for (const SeenSprite& sprite : sprites)
        if (sprite.shows(prefix)) found.push_back(&sprite);
    return found;
}

const SeenSprite* Sight::first(const std::string& prefix) const {
    for (const SeenSprite& sprite : sprites)
        if (sprite.shows(prefix)) return &sprite;
    return nullptr;
}

const SeenSprite* Sight::find(const void* id) const {
    for (const SeenSprite& sprite : sprites)
        if (sprite.id == id) return &sprite;
    return nullptr;
}

std::vector<const SeenSprite*> Sight::childrenOf(const void* id) const {
    std::vector<const SeenSprite*> found;
    for (const SeenSprite& sprite : sprites)
        if (sprite.parent == id) found.push_back(&sprite);
    return found;
}

bool Sight::showsFile(const std::string& file) const {
    for (const SeenSprite& sprite : sprites)
        if (sprite.file == file) return true;
    return false;
}

Gesture Gesture::tap(zen::Vec2 point) {
    return hold(point, 0);
}

Gesture Gesture::swipe(zen::Vec2 from, zen::Vec2 to, float seconds) {
    return drag({from, to}, seconds);
}

Gesture Gesture::hold(zen::Vec2 point, float seconds) {
    Gesture gesture;
    gesture.fingers = 1;
    gesture.steps.push_back({0, 0, zen::TouchPhase::BEGAN, point});
    gesture.steps.push_back({std::max(2, framesOf(seconds)), 0, zen::TouchPhase::ENDED, point});
    return gesture;
}

Gesture Gesture::drag(const std::vector<zen::Vec2>& path, float seconds) {
    Gesture gesture;
    if (path.empty()) return gesture;
    if (path.size() == 1) return hold(path.front(), seconds);
    gesture.fingers = 1;
    const int last = std::max(2, framesOf(seconds));
    gesture.steps.push_back({0, 0, zen::TouchPhase::BEGAN, path.front()});
    // The finger goes along the path at an even pace, one move a frame.
    std::vector<float> along(1, 0.0f);
    for (size_t i = 1; i < path.size(); ++i)
        along.push_back(along.back() + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y));
    const float length = along.back();
    size_t leg = 1;
    for (int frame = 1; frame < last; ++frame) {
        const float distance = length * frame / last;
        while (leg + 1 < path.size() && along[leg] < distance) ++leg;
        const float legLength = along[leg] - along[leg - 1];
        const float t = legLength > 0 ? (distance - along[leg - 1]) / legLength : 1.0f;
        const zen::Vec2 a = path[leg - 1], b = path[leg];
        gesture.steps.push_back(
            {frame, 0, zen::TouchPhase::MOVED, zen::Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)});
    }
    gesture.steps.push_back({last, 0, zen::TouchPhase::ENDED, path.back()});
    return gesture;
}

Gesture Gesture::together(const std::vector<Gesture>& parts) {
    Gesture gesture;
    for (const Gesture& part : parts) {
        for (Step step : part.steps) {
            step.finger += gesture.fingers;
            gesture.steps.push_back(step);
        }
        gesture.fingers += part.fingers;
    }
    std::stable_sort(gesture.steps.begin(), gesture.steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return gesture;
}

const Sight* SceneBot::seenBefore(double seconds) const {
    if (seen.empty()) return nullptr;
    const double when = seen.back().time - seconds;
    const Sight* best = nullptr;
    for (const Sight& sight : seen)
        if (!best || std::fabs(sight.time - when) < std::fabs(best->time - when)) best = &sight;
    return best;
}

void SceneBot::forget() {
    drawn.clear();
    seen.clear();
    current = Gesture();
    currentFrame = 0;
    gestureStart = gestureEnd = -1;
}

namespace {

// A bot playing the field keeps its fingers off the pause and skill buttons.
bool pressesHud(const Gesture& gesture, const Sight& sight) {
    for (const Gesture::Step& step : gesture.getSteps()) {
        if (step.phase != zen::TouchPhase::BEGAN) continue;
        for (const char* button : {"gameui/pause_", "gameui/zorvant_", "gameui/sexylady_"})
            for (const SeenSprite* hud : sight.showing(button))
                if (std::fabs(step.point.x - hud->position.x) <= hud->size.width / 2 &&
                    std::fabs(step.point.y - hud->position.y) <= hud->size.height / 2)
                    return true;
    }
    return false;
}

}  // namespace

std::vector<BotTouch> SceneBot::touchesFor(zen::Scene* running) {
    clock = zen::Director::shared().getTotalTime();
    const uint64_t serial = running ? running->getSerial() : 0;
    if (serial != sceneSerial) {
        sceneSerial = serial;
        forget();
        onNewScene();
    }
    // A small allowance so that a reaction of whole frames is not a frame late from rounding.
    const double slack = 1e-4;
    drawn.push_back(Sight::of(running, clock));
    while (!drawn.empty() && drawn.front().time <= clock - reaction + slack) {
        seen.push_back(std::move(drawn.front()));
        drawn.pop_front();
        perceive(seen.back());
    }
    while (seen.size() > 2 && seen.front().time < seen.back().time - kMemorySeconds) seen.pop_front();

    if (current.empty() && (gestureStart < 0 || clock >= gestureStart + GESTURE_GAP - slack)) {
        current = decide();
        // The frame just drawn: with no reaction time it has already been perceived.
        if (pressesHud(current, drawn.empty() ? seen.back() : drawn.back())) current = Gesture();
        currentFrame = 0;
        if (!current.empty()) gestureStart = clock;
    }
    std::vector<BotTouch> touches;
    if (current.empty()) return touches;
    for (const Gesture::Step& step : current.getSteps())
        if (step.frame == currentFrame)
            touches.push_back({step.phase, FIRST_FINGER + step.finger, step.point});
    if (++currentFrame >= current.frames()) {
        current = Gesture();
        gestureEnd = clock;
    }
    return touches;
}
