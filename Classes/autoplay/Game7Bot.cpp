// Game 7's bot: follows the thrown items, learns their arcs, and taps the lit circles at a person's pace.
#include "autoplay/Game7Bot.h"

#include <algorithm>
#include <cmath>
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
// A straight guess of where an item goes holds this long at most.
const double kLongestGuess = 0.3;
// Windows remembered; a timed tap lands this far inside a window; until an untouched circle has been
// seen to go out a window is taken to last this long; a tap has missed when its circle is still lit
// this long after it.
const size_t kWindowsKept = 4;
// The hands stand in thirds of the screen; a blind second tap comes this long after the first.
const float kHandStrip = 160;
const double kRetryAfter = 0.1;
// The beat is read off this many throws (kept), and is longer than this; throws this near are on one beat.
const size_t kThrowsKept = 16, kThrowsForBeat = 4;
const double kLeastBeat = 0.3, kSameBeat = 0.06, kBeatStep = 0.04;
// The targets' bodies (the pink girl, the hero, the black girl), and the steps of height that tell
// their depths apart.
const char* const kTargetFrames[3][3] = {
    {"pink/", "pinkhit/", "pink/"}, {"zib_", "go/zib_go", "hit/zib_hit"}, {"black/", "blackhit/", "black/"}};
const float kDepthStep = 6;
const float kThrownBelow = 140;
// How far back the speed of an item on its arc is read.
const double kSpeedLook = 0.04;
const double kIntoWindow = 0.03, kBeforeClosing = 0.03, kAssumedWindow = 0.15, kMissSeen = 0.08;
// Windows closing within a frame of each other close together for a player.
const double kTellApart = 0.02;

bool isItem(const SeenSprite& sprite) {
    return sprite.shows("chick/chick_fly") || sprite.shows("chickready/") || sprite.shows("slipper.png") ||
           sprite.shows("brick.png") || sprite.shows("bottle.png") || sprite.shows("gold/gold_");
}

bool near(zen::Vec2 a, zen::Vec2 b, float within) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= within * within;
}

// The items in the order they were first seen (then by where): their addresses, the map's order,
// differ from run to run, and the order the arcs are learned in must not.
template <typename Tracks>
std::vector<typename Tracks::value_type*> inSightOrder(Tracks& tracks) {
    std::vector<typename Tracks::value_type*> ordered;
    for (auto& entry : tracks) ordered.push_back(&entry);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        const auto& ta = a->second;
        const auto& tb = b->second;
        const zen::Vec2 pa = ta.points.empty() ? zen::Vec2() : ta.points.front().second;
        const zen::Vec2 pb = tb.points.empty() ? zen::Vec2() : tb.points.front().second;
        return std::tie(ta.firstSeen, pa.x, pa.y) < std::tie(tb.firstSeen, pb.x, pb.y);
    });
    return ordered;
}

}  // namespace

void Game7Bot::onNewScene() {
    flying.clear();
    litSince.clear();
    tapped.clear();
    // Another round may be another level, whose items fly at another pace.
    opened.clear();
    lasted.clear();
    litLongest.clear();
    throws.clear();
    sentAhead.clear();
}

double Game7Bot::beat() const {
    if (throws.size() < kThrowsForBeat) return 0;
    // Throws fall on the beat: the gap seen most often between one throw and the next is one beat.
    std::vector<double> times(throws);
    std::sort(times.begin(), times.end());
    std::map<long, int> gaps;
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        if (gap > kLeastBeat) ++gaps[std::lround(gap / kBeatStep)];
    }
    long best = 0;
    int most = 1;
    for (const auto& [steps, count] : gaps)
        if (count > most) {
            best = steps;
            most = count;
        }
    return best * kBeatStep;
}

Gesture Game7Bot::anticipate() {
    const double period = beat();
    if (period <= 0) return {};
    const double last = *std::max_element(throws.begin(), throws.end());
    const double pressAt = now() + kPressSeconds;
    // The loaded hands (the item in a hand stands still) whose next throw this press would meet: the
    // one whose window closes first.
    bool found = false;
    Urgency best;
    int bestHand = -1;
    double bestAt = 0;
    zen::Vec2 bestPoint;
    float bestSpeed = 0;
    for (const auto& [id, held] : flying) {
        if (held.moved() || held.points.size() < 2) continue;
        const int hand = held.hand();
        const double opens = windowOpens(windowOf(hand)), lasts = windowLasts(windowOf(hand));
        if (opens < 0) continue;
        // The arc this hand throws along, seen longest.
        const Track* arc = nullptr;
        for (const Track& each : learned)
            if (each.hand() == hand &&
                (!arc || each.lastSeen - each.firstSeen > arc->lastSeen - arc->firstSeen))
                arc = &each;
        if (!arc) continue;
        // The beat whose window this press falls in.
        const double beats = std::floor((pressAt - opens - kIntoWindow - last) / period);
        const double at = last + beats * period;
        const double into = pressAt - at;
        if (beats < 1 || into < opens + kIntoWindow || into > opens + lasts - kBeforeClosing) continue;
        if (into > arc->lastSeen - arc->firstSeen) continue;
        auto sent = sentAhead.find(hand);
        if (sent != sentAhead.end() && std::fabs(sent->second - at) < kSameBeat) continue;
        // Already seen thrown: the item itself is tapped instead.
        bool seen = false;
        for (const auto& [other, track] : flying)
            seen = seen ||
                   (track.moved() && track.hand() == hand && std::fabs(track.firstSeen - at) < kSameBeat);
        if (seen) continue;
        const Urgency urgency = getPlayer().urgency(at + opens + lasts, kTellApart,
                                                    PlayerModel::whatIsSeen(held.points.front().second, at));
        if (found && !(urgency < best)) continue;
        found = true;
        best = urgency;
        bestHand = hand;
        bestAt = at;
        bestPoint = arc->at(into);
        bestSpeed = bestPoint.distance(arc->at(into - kSpeedLook)) / static_cast<float>(kSpeedLook);
    }
    if (!found) return {};
    sentAhead[bestHand] = bestAt;
    return aimedTap(bestPoint, bestSpeed);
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
    for (int kind = 0; kind < 3; ++kind) {
        targetY[kind] = -1;
        for (const char* prefix : kTargetFrames[kind])
            if (const SeenSprite* body = sight.first(prefix)) targetY[kind] = body->position.y;
    }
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
        // An item in the hand stands still; the thrown one may take its address: a flight starts when
        // what stood still moves.
        const size_t seen = track.points.size();
        if (seen >= 2 && !track.moved() &&
            near(track.points[seen - 2].second, track.points[seen - 1].second, 0.5f) &&
            !near(track.points[seen - 1].second, sprite.position, 0.5f)) {
            const auto rest = track.points.back();
            track = Track();
            track.firstSeen = rest.first;
            track.points.push_back(rest);
        }
        // A new item where an old one was: what was tapped there is gone.
        if (track.points.empty()) tapped.erase(sprite.parent);
        if (track.points.empty()) track.firstSeen = sight.time;
        track.lastSeen = sight.time;
        track.width = sprite.size.width;
        track.points.push_back({sight.time, sprite.position});
        // A throw leaves a hand at the bottom of the screen.
        if (!track.counted && track.moved() && track.points.front().second.y < kThrownBelow) {
            track.counted = true;
            track.window = windowOf(track.hand());
            throws.push_back(track.firstSeen);
            if (throws.size() > kThrowsKept) throws.erase(throws.begin());
        }
        still[sprite.parent] = track;
    }
    // Items gone from sight: a flight that moved far is an arc worth knowing. They are learned in the
    // order they were first seen, not in the order of their addresses, which differ from run to run.
    for (const auto* entry : inSightOrder(flying)) {
        if (still.count(entry->first)) continue;
        const Track& track = entry->second;
        if (track.litFrom >= 0) {
            std::vector<double>& opens = opened[track.window];
            opens.push_back(track.litFrom);
            if (opens.size() > kWindowsKept) opens.erase(opens.begin());
            double& longest = litLongest[track.window];
            longest = std::max(longest, track.litTo - track.litFrom);
            // A tapped circle goes out early: only an untouched one tells how long a window lasts.
            if (!track.wasTapped) {
                std::vector<double>& lasts = lasted[track.window];
                lasts.push_back(track.litTo - track.litFrom);
                if (lasts.size() > kWindowsKept) lasts.erase(lasts.begin());
            }
        }
        if (track.points.size() < 6 || !track.moved()) continue;
        learned.push_back(track);
        if (learned.size() > kLearnedKept) learned.erase(learned.begin());
    }
    flying.swap(still);

    std::map<const void*, double> lit;
    for (const SeenSprite* circle : sight.showing(kCircle)) {
        auto known = litSince.find(circle->parent);
        lit[circle->parent] = known != litSince.end() ? known->second : sight.time;
        auto track = flying.find(circle->parent);
        if (track != flying.end()) {
            const double elapsed = sight.time - track->second.firstSeen;
            if (track->second.litFrom < 0) track->second.litFrom = elapsed;
            track->second.litTo = elapsed;
        }
        // Still lit well after the tap: it missed.
        auto tap = tapped.find(circle->parent);
        if (tap != tapped.end() && sight.time > tap->second + kMissSeen) tapped.erase(tap);
    }
    litSince.swap(lit);
    // An item out of sight is done with: a new one may be made at its address.
    for (auto it = tapped.begin(); it != tapped.end();)
        it = sight.time - it->second > kBurstSeconds || !flying.count(it->first) ? tapped.erase(it)
                                                                                 : std::next(it);
}

bool Game7Bot::Track::moved() const {
    return !points.empty() && !near(points.front().second, points.back().second, 4);
}

int Game7Bot::Track::hand() const {
    return points.empty() ? -1 : static_cast<int>(points.front().second.x / kHandStrip);
}

int Game7Bot::windowOf(int hand) const {
    // A hand whose girl has gone throws at the hero.
    const int aimed = hand == 1 || hand < 0 || hand > 2 || targetY[hand] < 0 ? 1 : hand;
    const float y = targetY[aimed];
    return hand * 1000 + (y < 0 ? 999 : static_cast<int>(std::lround(y / kDepthStep)));
}

double Game7Bot::windowOpens(int window) const {
    auto found = opened.find(window);
    if (found == opened.end() || found->second.empty()) return -1;
    return *std::max_element(found->second.begin(), found->second.end());
}

double Game7Bot::windowLasts(int window) const {
    auto found = lasted.find(window);
    if (found != lasted.end() && !found->second.empty())
        return *std::min_element(found->second.begin(), found->second.end());
    // Only tapped ones seen: the window lasts at least as long as one of them stayed lit.
    auto longest = litLongest.find(window);
    return std::max(kAssumedWindow, longest != litLongest.end() ? longest->second : 0.0);
}

zen::Vec2 Game7Bot::predict(const Track& track, double ahead) const {
    const zen::Vec2 last = track.points.back().second;
    const double elapsed = track.lastSeen - track.firstSeen;
    // A known arc from the same start that this item has kept to, the one seen longest (a tapped item's
    // arc ends at its tap).
    const Track* known = nullptr;
    for (auto it = learned.rbegin(); it != learned.rend(); ++it) {
        if (!near(it->points.front().second, track.points.front().second, kSameStart)) continue;
        if (!near(it->at(elapsed), last, kSameCourse)) continue;
        if (!known || it->lastSeen - it->firstSeen > known->lastSeen - known->firstSeen) known = &*it;
    }
    const Track& base = known ? *known : track;
    const zen::Vec2 shift = known ? last - known->at(elapsed) : zen::Vec2();
    const double wanted = elapsed + ahead, reach = base.lastSeen - base.firstSeen;
    if (known && reach >= wanted) return known->at(wanted) + shift;
    // Beyond what was seen: on from the end of what was, slowing as it slowed.
    const size_t n = base.points.size();
    if (n < 2) return last;
    const auto& [t2, p2] = base.points[n - 1];
    const auto& [t1, p1] = base.points[n >= 4 ? n - 4 : n - 2];
    const double h = std::min(wanted - reach, kLongestGuess);
    if (t2 <= t1 || h <= 0) return p2 + shift;
    const zen::Vec2 v = (p2 - p1) * static_cast<float>(1 / (t2 - t1));
    zen::Vec2 a;
    if (n >= 7) {
        const auto& [t0, p0] = base.points[n - 7];
        if (t1 > t0)
            a = (v - (p1 - p0) * static_cast<float>(1 / (t1 - t0))) * static_cast<float>(2 / (t2 - t0));
    }
    return p2 + shift + v * static_cast<float>(h) + a * static_cast<float>(0.5 * h * h);
}

Gesture Game7Bot::decide() {
    const Sight* latest = lastSeen();
    if (!latest) return {};
    // The item whose window closes first: timed from its throw once its hand's window has been seen,
    // and else from its circle seen lit. A tapped item whose burst has not been seen yet is tapped
    // again while its window lasts, once nothing new needs a tap.
    const void* chosen = nullptr;
    Urgency chosenUrgency;
    bool chosenAgain = true;
    for (auto& [id, track] : flying) {
        if (!track.moved()) continue;
        // Tapped ahead of its throw: as if tapped then.
        auto sent = sentAhead.find(track.hand());
        if (track.lastTap < 0 && sent != sentAhead.end() &&
            std::fabs(sent->second - track.firstSeen) < kSameBeat) {
            track.lastTap = sent->second;
            track.wasTapped = true;
            tapped[id] = sent->second;
        }
        // Tapped, and its burst not seen yet.
        const bool again = tapped.count(id) > 0;
        if (again && now() < track.lastTap + kRetryAfter) continue;
        const double opens = windowOpens(track.window), lasts = windowLasts(track.window);
        const double pressAt = now() + kPressSeconds - track.firstSeen;
        auto lit = litSince.find(id);
        double closing = 0;
        if (opens >= 0 && pressAt >= opens + kIntoWindow && pressAt <= opens + lasts - kBeforeClosing)
            closing = track.firstSeen + opens + lasts;
        else if (lit != litSince.end() && !again &&
                 (opens < 0 || now() + kPressSeconds < lit->second + lasts))
            closing = lit->second;
        else
            continue;
        const Urgency urgency = getPlayer().urgency(
            closing, kTellApart, PlayerModel::whatIsSeen(track.points.front().second, track.firstSeen));
        if (!chosen || (chosenAgain && !again) || (chosenAgain == again && urgency < chosenUrgency)) {
            chosen = id;
            chosenUrgency = urgency;
            chosenAgain = again;
        }
    }
    if (!chosen || chosenAgain) {
        Gesture ahead = anticipate();
        if (!ahead.empty() || !chosen) return ahead;
    }
    Track& track = flying.at(chosen);
    const zen::Vec2 point = predict(track, now() - latest->time + kPressSeconds);
    float speed = 0;
    if (track.points.size() >= 2) {
        const auto& [t0, p0] = track.points[track.points.size() - 2];
        if (track.lastSeen > t0)
            speed = track.points.back().second.distance(p0) / static_cast<float>(track.lastSeen - t0);
    }
    tapped[chosen] = now();
    track.wasTapped = true;
    track.lastTap = now();
    return aimedTap(point, speed);
}
