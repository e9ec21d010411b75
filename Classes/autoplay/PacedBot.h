// A bot that plays at a person's pace: it sees the scene as it was a reaction time ago, starts at most
// one gesture per 0.1 s, and its taps and holds last as long as a finger's.
#pragma once

#include <deque>
#include <utility>

#include "autoplay/AutoPlayer.h"
#include "engine/scene.h"

class PacedBot : public AutoPlayer {
  public:
    /// The default seconds between what is drawn and the bot's answer to it.
    static constexpr float DEFAULT_REACTION = 0.25f;
    /// The least time between the starts of two gestures.
    static constexpr float GESTURE_GAP = 0.1f;
    /// How long a tap's finger stays down.
    static constexpr float TAP_TIME = 0.06f;

    explicit PacedBot(float reaction, int finger);
    float getReaction() const { return reaction; }

    /// The events that fall due this frame; a new gesture may begin when none is under way.
    std::vector<BotTouch> touchesFor(zen::Scene* scene) final;

    /// The first layer of class T among the scene's children, or null.
    template <class T>
    static T* findLayer(zen::Scene* scene);

  protected:
    /// Looks at the scene (recording what it sees) each frame; `mayAct` is false while a gesture is
    /// under way or the last one began too recently.
    virtual void look(zen::Scene* scene, float now, bool mayAct) = 0;
    /// A tap at p.
    void tap(zen::Vec2 p);
    /// A finger resting at p for `seconds`, then lifted.
    void hold(zen::Vec2 p, float seconds);
    /// The virtual time of the current frame.
    float getNow() const { return now; }

  private:
    void press(zen::Vec2 p, float seconds);

    float reaction;
    int finger;
    float now = 0;
    float lastGesture = -1;
    std::deque<std::pair<float, BotTouch>> pending;
};

/// What a bot saw, kept so that it answers `delay` seconds later.
template <class Snapshot>
class Sight {
  public:
    explicit Sight(float delay) : delay(delay) {}
    void record(float now, const Snapshot& seen) {
        seenAt.emplace_back(now, seen);
        // Keep the newest one that is at least `delay` old, and everything after it.
        while (seenAt.size() > 1 && seenAt[1].first <= now - delay + 1e-4f) seenAt.pop_front();
    }
    /// What was drawn `delay` seconds ago; false until the bot has watched that long.
    bool recall(float now, Snapshot& out) const {
        if (seenAt.empty() || seenAt.front().first > now - delay + 1e-4f) return false;
        out = seenAt.front().second;
        return true;
    }
    void clear() { seenAt.clear(); }

  private:
    float delay;
    std::deque<std::pair<float, Snapshot>> seenAt;
};

template <class T>
T* PacedBot::findLayer(zen::Scene* scene) {
    if (!scene) return nullptr;
    for (auto* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}
