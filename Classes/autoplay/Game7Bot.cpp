// Game 7's bot: follows the thrown items, learns their arcs, and taps the lit circles at a person's pace.
#include "autoplay/Game7Bot.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "autoplay/ScenePicture.h"
#include "engine/scene.h"

namespace {

const char* const kCircle = "ring.png";
// Farther than an item moves between two sights (a frame apart).
const float kOneSightMove = 30;
// How far ahead of now the tap lands: the press itself.
const double kPressSeconds = 0.02;
// A tapped item's burst shows this long.
const double kBurstSeconds = 0.4;
// Two throws follow the same arc when they start this near and keep this near.
const float kSameStart = 8;
const float kSameCourse = 14;
const size_t kLearnedKept = 24;

bool isItem(const SeenSprite& sprite) {
    return sprite.shows("chick/chick_fly") || sprite.shows("chickready/") || sprite.shows("slipper.png") ||
           sprite.shows("brick.png") || sprite.shows("bottle.png") || sprite.shows("gold/gold_");
}

bool near(zen::Vec2 a, zen::Vec2 b, float within) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= within * within;
}

}  // namespace

std::unique_ptr<AutoPlayer> Game7Bot::make() {
    return std::make_unique<Game7Bot>();
}

bool Game7Bot::canPlay(zen::Scene* scene) const {
    return isPictureShown(scene, "game/gameBg_7.png");
}

void Game7Bot::onNewScene() {
    flying.clear();
    litSince.clear();
    tapped.clear();
}

zen::Vec2 Game7Bot::Track::at(double elapsed) const {
    const double when = firstSeen + elapsed;
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].first < when) continue;
        const auto& [t0, p0] = points[i - 1];
        const auto& [t1, p1] = points[i];
        const float f = t1 > t0 ? static_cast<float>((when - t0) / (t1 - t0)) : 0;
        return p0 + (p1 - p0) * f;
    }
    return points.back().second;
}

void Game7Bot::perceive(const Sight& sight) {
    std::map<const void*, Track> still;
    for (const SeenSprite& sprite : sight.sprites) {
        if (!isItem(sprite) || still.count(sprite.parent)) continue;
        auto known = flying.find(sprite.parent);
        Track track;
        // An item only shrinks as it flies and moves a little from one sight to the next: a bigger one,
        // or one far from where the last was, at a known address is a new item made where a gone one was.
        if (known != flying.end() && sprite.size.width <= known->second.width + 0.5f &&
            near(known->second.points.back().second, sprite.position, kOneSightMove))
            track = known->second;
        if (track.points.empty()) track.firstSeen = sight.time;
        track.lastSeen = sight.time;
        track.width = sprite.size.width;
        track.points.push_back({sight.time, sprite.position});
        still[sprite.parent] = track;
    }
    // Items gone from sight: a flight that moved far is an arc worth knowing. They are learned in the
    // order they were first seen, not in the order of their addresses, which differ from run to run.
    std::vector<const Track*> gone;
    for (auto& [id, track] : flying) {
        if (still.count(id) || track.points.size() < 10) continue;
        if (near(track.points.front().second, track.points.back().second, 40)) continue;
        gone.push_back(&track);
    }
    std::stable_sort(gone.begin(), gone.end(), [](const Track* a, const Track* b) {
        const zen::Vec2 pa = a->points.front().second, pb = b->points.front().second;
        return std::tie(a->firstSeen, pa.x, pa.y) < std::tie(b->firstSeen, pb.x, pb.y);
    });
    for (const Track* track : gone) {
        learned.push_back(*track);
        if (learned.size() > kLearnedKept) learned.erase(learned.begin());
    }
    flying.swap(still);

    std::map<const void*, double> lit;
    for (const SeenSprite* circle : sight.showing(kCircle)) {
        auto known = litSince.find(circle->parent);
        lit[circle->parent] = known != litSince.end() ? known->second : sight.time;
    }
    litSince.swap(lit);
    // An item out of sight is done with: a new one may be made at its address.
    for (auto it = tapped.begin(); it != tapped.end();)
        it = sight.time - it->second > kBurstSeconds || !flying.count(it->first) ? tapped.erase(it)
                                                                                 : std::next(it);
}

zen::Vec2 Game7Bot::predict(const Track& track, double ahead) const {
    const zen::Vec2 last = track.points.back().second;
    const double elapsed = track.lastSeen - track.firstSeen;
    // A known arc from the same start that this item has kept to.
    for (auto it = learned.rbegin(); it != learned.rend(); ++it) {
        if (!near(it->points.front().second, track.points.front().second, kSameStart)) continue;
        if (!near(it->at(elapsed), last, kSameCourse)) continue;
        return it->at(elapsed + ahead) + (last - it->at(elapsed));
    }
    // A new arc: on from the last two sights, a little way only.
    if (track.points.size() < 2) return last;
    const auto& [t0, p0] = track.points[track.points.size() - 2];
    const double dt = track.lastSeen - t0;
    if (dt <= 0) return last;
    const double guess = ahead < 0.08 ? ahead : 0.08;
    return last + (last - p0) * static_cast<float>(guess / dt);
}

Gesture Game7Bot::decide() {
    const Sight* latest = lastSeen();
    if (!latest) return {};
    // The circle lit longest is the nearest to closing.
    const void* chosen = nullptr;
    double chosenSince = 0;
    for (const SeenSprite* circle : latest->showing(kCircle)) {
        if (tapped.count(circle->parent) || !flying.count(circle->parent)) continue;
        auto lit = litSince.find(circle->parent);
        const double since = lit != litSince.end() ? lit->second : latest->time;
        if (!chosen || since < chosenSince) {
            chosen = circle->parent;
            chosenSince = since;
        }
    }
    if (!chosen) return {};
    const zen::Vec2 point = predict(flying.at(chosen), now() - latest->time + kPressSeconds);
    tapped[chosen] = latest->time;
    return Gesture::tap(point);
}
