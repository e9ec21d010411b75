// The base every game's bot stands on, so that it plays as a person could: it sees only what is drawn
// (sprites, where and how big, which frame they show), sees it a reaction time late, and touches the
// screen with paced gestures that take real time.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/PlayerModel.h"

namespace zen {
class Node;
}

/// One sprite as it was drawn.
struct SeenSprite {
    /// The node and its parent, only to follow a sprite from one sight to the next (never dereferenced:
    /// the node may be gone). A freed node's address can come back for a new one.
    const void* id = nullptr;
    const void* parent = nullptr;
    /// The displayed frame ("" when the sprite shows a picture file) and the picture file ("" for a frame).
    std::string frame;
    std::string file;
    /// Where its anchor point is drawn, world design points.
    zen::Vec2 position;
    /// Its drawn size in world points (content size through every scale above it).
    zen::Size size;
    /// Its own scale factor (the x one).
    float scale = 1;
    int z = 0;
    bool flipX = false;

    /// True when the displayed frame's name begins with `prefix`.
    bool shows(const std::string& prefix) const { return frame.compare(0, prefix.size(), prefix) == 0; }
    bool shows(const char* prefix) const {
        // Most names differ in their first letter.
        if (*prefix == 0) return true;
        if (frame.empty() || frame[0] != *prefix) return false;
        return std::strncmp(frame.c_str(), prefix, std::strlen(prefix)) == 0;
    }
};

/// One text label as it was drawn.
struct SeenText {
    std::string text;
    /// Its anchor point, world design points.
    zen::Vec2 position;
};

/// Every visible sprite and text of one frame, in drawing order of the tree (a hidden node hides its
/// subtree).
struct Sight {
    /// Game time when it was drawn, seconds.
    double time = 0;
    std::vector<SeenSprite> sprites;
    std::vector<SeenText> texts;

    /// Looks at the scene now.
    static Sight of(zen::Node* scene, double time);
    /// Looks at the scene again, into this sight's storage.
    void take(zen::Node* scene, double time);
    /// The sprites whose frame name begins with `prefix`.
    std::vector<const SeenSprite*> showing(const std::string& prefix) const;
    std::vector<const SeenSprite*> showing(const char* prefix) const;
    /// The first of them, or null.
    const SeenSprite* first(const std::string& prefix) const;
    const SeenSprite* first(const char* prefix) const;
    /// The sprite with this id, or null.
    const SeenSprite* find(const void* id) const;
    /// The visible sprites drawn as children of the node with this id.
    std::vector<const SeenSprite*> childrenOf(const void* id) const;
    /// True when a sprite shows this picture file.
    bool showsFile(const std::string& file) const;
};

/// Touches over a few frames, for one or more fingers. Fingers are numbered from 0 within the gesture.
class Gesture {
  public:
    struct Step {
        /// Frames after the gesture's first one.
        int frame;
        int finger;
        zen::TouchPhase phase;
        zen::Vec2 point;
    };
    /// No touch at all.
    Gesture() = default;
    /// Down, then up two frames later.
    static Gesture tap(zen::Vec2 point);
    /// Down at `from`, a move each frame along the line, up at `to` after `seconds` (at least 2 frames).
    static Gesture swipe(zen::Vec2 from, zen::Vec2 to, float seconds);
    /// Down, still for `seconds`, up.
    static Gesture hold(zen::Vec2 point, float seconds);
    /// Down at the first point, through the others at an even pace, a move to the last after `seconds`
    /// and up there, as a finger lifts where it last moved.
    static Gesture drag(const std::vector<zen::Vec2>& path, float seconds);
    /// The gestures at once, each with its own fingers (game 6 drags with up to three).
    static Gesture together(const std::vector<Gesture>& parts);

    bool empty() const { return steps.empty(); }
    /// Frames from the first touch to the last, that one included.
    int frames() const { return steps.empty() ? 0 : steps.back().frame + 1; }
    int fingerCount() const { return fingers; }
    const std::vector<Step>& getSteps() const { return steps; }

  private:
    std::vector<Step> steps;  // by frame
    int fingers = 0;
};

/// A game's bot: each frame it looks at the scene, perceives what was drawn a reaction time ago and, when
/// it may start a gesture (the last one done and begun at least GESTURE_GAP ago), decides on one. The
/// reaction time is drawn anew for each decision (the player model; `--bot-reaction` is its median), and
/// the gestures made through aimedTap, aimedHold and stroke land and last as a person's would.
class SceneBot : public AutoPlayer {
  public:
    static constexpr float DEFAULT_REACTION = 0.25f;
    /// Least time between the starts of two gestures.
    static constexpr float GESTURE_GAP = 0.1f;
    /// Touch id of a gesture's finger 0 (kept apart from the mouse's 0 and the hint's tap).
    static constexpr int FIRST_FINGER = BotFingers::FIRST_GESTURE;

    void setReactionTime(float seconds) override;
    void setSkill(float skill) override;
    void setTies(std::uint64_t ties) override;
    /// The median reaction time.
    float getReactionTime() const { return player.getSettings().reaction; }
    /// The reaction time of the decision now under way: how late the bot sees what is drawn.
    float getLag() const { return lag; }
    std::vector<BotTouch> touchesFor(zen::Scene* scene) final;

  protected:
    /// Each sight once, oldest first, `reaction` seconds after it was drawn.
    virtual void perceive(const Sight&) {}
    /// The next gesture, asked whenever one may start (an empty one: nothing now).
    virtual Gesture decide() = 0;
    /// Another scene is on screen: what was seen of the last one is forgotten before this is called.
    virtual void onNewScene() {}

    /// Game time now, seconds.
    double now() const { return clock; }
    /// The latest sight perceived (drawn at least `reaction` ago), or null before the first.
    const Sight* lastSeen() const { return seen.empty() ? nullptr : &seen.back(); }
    /// The perceived sight drawn nearest to `seconds` before the latest one, or null.
    const Sight* seenBefore(double seconds) const;
    /// When the gesture now under way (or the last one) ended, game time; negative before any.
    double getGestureEnd() const { return gestureEnd; }

    /// A tap meant for `target`, which moves at `speed` points a second: it lands where the finger takes
    /// it, the nearer the surer.
    Gesture aimedTap(zen::Vec2 target, float speed = 0);
    /// A hold on `target` meant to last `seconds`; `watched`: let go when a gauge on screen shows it.
    Gesture aimedHold(zen::Vec2 target, float seconds, float speed = 0, bool watched = false);
    /// A stroke along `path` meant to take `seconds`: it starts near the path's first point, and its end
    /// strays further the longer the way.
    Gesture stroke(const std::vector<zen::Vec2>& path, float seconds, float speed = 0);
    PlayerModel& getPlayer() { return player; }
    const PlayerModel& getPlayer() const { return player; }

  private:
    void forget();

    PlayerModel player;
    float lag = DEFAULT_REACTION;
    /// The reaction time drawn for the next decision; the lag goes to it.
    float nextLag = DEFAULT_REACTION;
    /// Where the last gesture lifted the finger: the next aim starts from there.
    zen::Vec2 finger{240, 160};
    double clock = 0;
    // the scene looked at, by its serial: a new scene can be made where a freed one was
    uint64_t sceneSerial = 0;
    std::deque<Sight> drawn;   // not yet perceived
    std::deque<Sight> seen;    // perceived, the last second or so
    std::vector<Sight> spare;  // forgotten, their storage kept
    Gesture current;
    int currentFrame = 0;
    double gestureStart = -1, gestureEnd = -1;
};
