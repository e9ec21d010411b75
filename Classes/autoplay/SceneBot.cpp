// The bot base: sights of the drawn scene, perceived late, and gestures played out frame by frame.
#include "autoplay/SceneBot.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

// Sights kept after they are perceived, for what moves between them.
const double kMemorySeconds = 1.0;
// Characters a seen sprite keeps room for in its frame's name.
const size_t kNameRoom = 48;
// How fast the reaction time may grow: seconds of lag per second of play.
const float kLagDrift = 0.5f;

// A sight being filled: its slots are reused from an earlier one, so that looking allocates nothing
// once the names fit.
struct Filling {
    Sight& sight;
    size_t sprites = 0, texts = 0;
};

enum class Kind { SPRITE, LABEL, OTHER };

// What a node is drawn as, by its class: each class is looked up through the class tree once.
Kind kindOf(const zen::Node* node) {
    static std::vector<std::pair<const std::type_info*, Kind>> known;
    const std::type_info& type = typeid(*node);
    // One object per class in a program: the address tells them apart.
    for (const auto& [each, kind] : known)
        if (each == &type) return kind;
    const Kind kind = dynamic_cast<const zen::Sprite*>(node)  ? Kind::SPRITE
                      : dynamic_cast<const zen::Label*>(node) ? Kind::LABEL
                                                              : Kind::OTHER;
    known.push_back({&type, kind});
    return kind;
}

void look(const zen::Node* node, const zen::Affine& parentToWorld, Filling& filling) {
    if (!node->isVisible()) return;
    const zen::Affine toWorld = parentToWorld.concat(node->nodeToParentTransform());
    Sight& sight = filling.sight;
    const Kind kind = kindOf(node);
    const zen::Sprite* sprite = kind == Kind::SPRITE ? static_cast<const zen::Sprite*>(node) : nullptr;
    const zen::Label* label = kind == Kind::LABEL ? static_cast<const zen::Label*>(node) : nullptr;
    if (sprite) {
        if (filling.sprites == sight.sprites.size()) {
            sight.sprites.emplace_back();
            // Room for any frame's name, so that the slot never grows again.
            sight.sprites.back().frame.reserve(kNameRoom);
        }
        SeenSprite& seen = sight.sprites[filling.sprites++];
        seen.id = sprite;
        seen.parent = sprite->getParent();
        seen.frame = sprite->getFrameName();
        if (!seen.file.empty() || !sprite->getFileName().empty()) seen.file = sprite->getFileName();
        const zen::Size content = sprite->getContentSize();
        seen.position = toWorld.apply(sprite->getAnchorPointInPoints());
        // The content's sides through the transform: its columns scaled by the content size.
        seen.size = zen::Size(content.width * std::sqrt(toWorld.a * toWorld.a + toWorld.b * toWorld.b),
                              content.height * std::sqrt(toWorld.c * toWorld.c + toWorld.d * toWorld.d));
        seen.scale = sprite->getScaleX();
        seen.z = sprite->getZOrder();
        seen.flipX = sprite->isFlipX();
    } else if (label) {
        if (filling.texts == sight.texts.size()) sight.texts.emplace_back();
        SeenText& seen = sight.texts[filling.texts++];
        seen.text = label->getString();
        seen.position = toWorld.apply(label->getAnchorPointInPoints());
    }
    for (const zen::Node* child : node->getChildren()) look(child, toWorld, filling);
}

int framesOf(float seconds) {
    const float frame = zen::Director::shared().getAnimationInterval();
    return std::max(0, static_cast<int>(std::lround(seconds / (frame > 0 ? frame : 0.02f))));
}

}  // namespace

Sight Sight::of(zen::Node* scene, double time) {
    Sight sight;
    sight.take(scene, time);
    return sight;
}

void Sight::take(zen::Node* scene, double seenAt) {
    time = seenAt;
    Filling filling{*this};
    if (scene) look(scene, zen::Affine::identity(), filling);
    sprites.resize(filling.sprites);
    texts.resize(filling.texts);
}

std::vector<const SeenSprite*> Sight::showing(const char* prefix) const {
    std::vector<const SeenSprite*> found;
    for (const SeenSprite& sprite : sprites)
        if (sprite.shows(prefix)) found.push_back(&sprite);
    return found;
}

const SeenSprite* Sight::first(const char* prefix) const {
    for (const SeenSprite& sprite : sprites)
        if (sprite.shows(prefix)) return &sprite;
    return nullptr;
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
    // As a finger does, it reaches the end of the path and lifts there.
    gesture.steps.push_back({last, 0, zen::TouchPhase::MOVED, path.back()});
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

void SceneBot::setReactionTime(float seconds) {
    PlayerSettings settings = player.getSettings();
    settings.reaction = seconds;
    player.setSettings(settings);
    lag = nextLag = player.getSettings().reaction;
}

void SceneBot::setSkill(float skill) {
    PlayerSettings settings = player.getSettings();
    settings.skill = skill;
    player.setSettings(settings);
}

void SceneBot::setTies(std::uint64_t ties) {
    PlayerSettings settings = player.getSettings();
    settings.ties = ties;
    player.setSettings(settings);
}

Gesture SceneBot::aimedTap(zen::Vec2 target, float speed) {
    finger = player.landing(target, finger, speed);
    return Gesture::tap(finger);
}

Gesture SceneBot::aimedHold(zen::Vec2 target, float seconds, float speed, bool watched) {
    finger = player.landing(target, finger, speed);
    return Gesture::hold(finger, player.holdFor(seconds, watched));
}

Gesture SceneBot::stroke(const std::vector<zen::Vec2>& path, float seconds, float speed) {
    if (path.empty()) return Gesture();
    const zen::Vec2 start = player.landing(path.front(), finger, speed);
    const zen::Vec2 shift = start - path.front();
    std::vector<zen::Vec2> way;
    for (const zen::Vec2& point : path) way.push_back(point + shift);
    // The hand goes where it meant to, give or take a share of the way.
    if (way.size() > 1) way.back() = player.landing(way.back(), start);
    finger = way.back();
    return Gesture::drag(way, player.strokeFor(seconds));
}

void SceneBot::forget() {
    // Each round's player draws afresh from where the run's sequence stands.
    player.seedFromRun();
    lag = nextLag = player.drawReaction();
    finger = zen::Vec2(240, 160);
    drawn.clear();
    seen.clear();
    current = Gesture();
    currentFrame = 0;
    gestureStart = gestureEnd = -1;
}

namespace {

// A bot playing the field keeps its fingers on the screen and off the pause and skill buttons.
bool pressesHud(const Gesture& gesture, const Sight& sight) {
    const zen::Size window = zen::Director::shared().getWinSize();
    for (const Gesture::Step& step : gesture.getSteps()) {
        if (step.phase != zen::TouchPhase::BEGAN) continue;
        if (step.point.x < 0 || step.point.y < 0 || step.point.x > window.width ||
            step.point.y > window.height)
            return true;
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
    // A quicker reaction catches up at once; a slower one comes on gradually, as attention wanders:
    // the eye never stops taking in what is drawn.
    if (nextLag < lag)
        lag = nextLag;
    else
        lag = std::min(nextLag, lag + kLagDrift * zen::Director::shared().getAnimationInterval());
    // A sight past memory lends its storage to the new one.
    if (spare.empty()) spare.emplace_back();
    drawn.push_back(std::move(spare.back()));
    spare.pop_back();
    drawn.back().take(running, clock);
    while (!drawn.empty() && drawn.front().time <= clock - lag + slack) {
        seen.push_back(std::move(drawn.front()));
        drawn.pop_front();
        perceive(seen.back());
    }
    while (seen.size() > 2 && seen.front().time < seen.back().time - kMemorySeconds) {
        spare.push_back(std::move(seen.front()));
        seen.pop_front();
    }

    if (current.empty() && (gestureStart < 0 || clock >= gestureStart + GESTURE_GAP - slack)) {
        current = decide();
        // The frame just drawn: with no reaction time it has already been perceived.
        if (pressesHud(current, drawn.empty() ? seen.back() : drawn.back())) current = Gesture();
        currentFrame = 0;
        if (!current.empty()) {
            gestureStart = clock;
            // The next decision is another reaction.
            nextLag = player.drawReaction();
        }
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
