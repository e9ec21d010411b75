// Touches and the two kinds of touch handler.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"

namespace zen {

/// One finger (or the mouse, id 0). Locations are in design points, origin bottom-left.
class Touch : public Object {
public:
    static Touch* create(int id, Vec2 location);
    bool init(int id, Vec2 location);
    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    /// Moves the touch; the old location becomes the previous one.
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
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

/// Receives the set of touches of each event that no targeted handler swallowed.
class MultiTouchHandler {
public:
    virtual ~MultiTouchHandler() = default;
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) = 0;
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) = 0;
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) = 0;
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) = 0;
};

}  // namespace zen
