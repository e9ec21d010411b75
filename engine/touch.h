// Touches and the two kinds of touch handler.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

namespace zen {

/// One finger (or the mouse, id 0). Locations are in design points, origin bottom-left.
class Touch : public Object {
  public:
    /// An autoreleased touch with the host's id at a point in design points.
    static Touch* create(int id, Vec2 location);
    /// Start, previous and current location all begin at the point.
    bool init(int id, Vec2 location);
    /// The host's finger id, unique among live touches.
    int getId() const { return id; }
    /// Where the finger is now, in design points.
    Vec2 getLocation() const { return location; }
    /// Where the finger was at the previous event, in design points. On an end or a cancel it is the
    /// location last delivered (the dispatcher sends a move first when the lift is elsewhere).
    Vec2 getPreviousLocation() const { return previous; }
    /// Where the finger went down, in design points.
    Vec2 getStartLocation() const { return start; }
    /// Moves the touch; the old location becomes the previous one (also when it is the same point).
    void moveTo(Vec2 location);

  private:
    int id = 0;
    Vec2 location, previous, start;
};

/// Receives touches one by one. Returning true from onTouchBegan claims the touch: its moves, end and
/// cancel then go to this handler only (and, with swallowing, to no one else).
class TargetedTouchHandler {
  public:
    virtual ~TargetedTouchHandler() = default;
    /// A finger went down; true claims the touch for this handler.
    virtual bool onTouchBegan(Touch* touch) = 0;
    /// A claimed touch moved, ended or was cancelled.
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

/// Receives the set of touches of each event that no targeted handler swallowed.
class MultiTouchHandler {
  public:
    virtual ~MultiTouchHandler() = default;
    /// Fingers that went down in this event and no handler swallowed.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) = 0;
    /// Unswallowed fingers that moved in this event.
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) = 0;
    /// Unswallowed fingers that came up in this event.
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) = 0;
    /// Unswallowed fingers the host or the dispatcher cancelled.
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) = 0;
};

}  // namespace zen
