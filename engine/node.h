// The node tree: transform, drawing order, lifecycle, and the node's timers and actions.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/scheduler.h"

namespace zen {

class Action;
class Renderer;

/// Tag of a node or action that has none.
constexpr int TAG_NONE = -1;

/// A node of the scene tree. Children are retained and kept in drawing order: ascending z, equal z in
/// insertion order. A node's timers and actions run only while it is in the running scene and not
/// paused; clean-up (on removal with clean-up, or when its scene leaves) drops them.
class Node : public Object {
  public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Transform. Positions are in the parent's space, in design points; rotation in degrees, clockwise.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    /// Fractions of the content size; (0, 0) for plain nodes and layers, (0.5, 0.5) for sprites.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchorPoint; }
    /// The anchor point in points (anchor times content size).
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    /// The x scale (use when both are equal).
    float getScale() const { return scaleX; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return rotation; }
    /// Mirrors the node's own drawing horizontally (children are not mirrored).
    virtual void setFlipX(bool flipped);
    bool isFlipX() const { return flipX; }

    // Appearance.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible; }
    /// 0 (transparent) to 255; not passed on to children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity; }
    virtual void setColor(Color3 color);
    Color3 getColor() const { return color; }

    // Identity.
    void setTag(int value) { tag = value; }
    int getTag() const { return tag; }
    /// A retained object the owner hangs on the node.
    void setUserObject(Object* object);
    Object* getUserObject() const { return userObject; }
    /// An untyped pointer the owner hangs on the node (not owned).
    void setUserData(void* data) { userData = data; }
    void* getUserData() const { return userData; }

    // Tree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    /// Removes a child; with clean-up its timers and actions (and its subtree's) are dropped.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    /// The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order.
    const std::vector<Node*>& getChildren() const { return children; }
    size_t getChildrenCount() const { return children.size(); }
    Node* getParent() const { return parent; }
    int getZOrder() const { return zOrder; }
    /// True between onEnter and onExit: the node is part of the running scene.
    bool isRunning() const { return running; }

    // Lifecycle, called by the engine on the whole subtree; overrides call the base first.
    virtual void onEnter();
    virtual void onEntryTransitionFinished();
    virtual void onExitTransitionStarted();
    virtual void onExit();
    /// Drops this subtree's timers and actions.
    virtual void cleanup();

    // Space conversion.
    /// Node space (origin at the node's bottom-left corner) to parent space.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// Node space relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    /// The node's rectangle in its parent's space (content size through its transform).
    Rect getBoundingBox() const;

    // Actions.
    /// Runs the action on this node (the action manager retains it). Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers (see Scheduler for the firing rule).
    void schedule(TimerSelector selector, float interval = 0, unsigned repeat = REPEAT_FOREVER,
                  float delay = 0);
    void scheduleOnce(TimerSelector selector, float delay);
    void unschedule(TimerSelector selector);
    void unscheduleAllSelectors();
    bool isScheduled(TimerSelector selector) const;

    /// Pauses this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPausedByUser() const { return pausedByUser; }

    // Drawing.
    /// Draws this node and its subtree: children with z < 0, itself, then the rest.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    /// Draws the node's own content in node space (nothing for a plain node).
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld);

    /// Writes this node's fields into a dump object (subclasses add theirs after calling the base).
    virtual void describe(Json::Value& out) const;

  protected:
    Node();
    void insertChild(Node* child, int zOrder);

    Vec2 position;
    Vec2 anchorPoint;
    Size contentSize;
    float scaleX = 1, scaleY = 1, rotation = 0;
    bool flipX = false;
    bool visible = true;
    uint8_t opacity = 255;
    Color3 color;
    int tag = TAG_NONE;
    int zOrder = 0;
    Object* userObject = nullptr;  // retained
    void* userData = nullptr;
    Node* parent = nullptr;       // not retained
    std::vector<Node*> children;  // retained
    bool running = false;
    bool pausedByUser = false;
};

}  // namespace zen
