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
    /// An autoreleased empty node with no size.
    static Node* create();
    /// Subclasses set themselves up here; false makes create() yield null.
    virtual bool init();
    ~Node() override;

    // Transform. Positions are in the parent's space, in design points; rotation in degrees, clockwise.
    /// Position of the anchor point in the parent's space, design points.
    void setPosition(Vec2 position);
    /// The same from two coordinates.
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    /// Position of the anchor point in the parent's space, design points.
    Vec2 getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    /// Changes one coordinate and keeps the other.
    void setPositionX(float x) { setPosition(Vec2(x, position.y)); }
    void setPositionY(float y) { setPosition(Vec2(position.x, y)); }
    /// Fractions of the content size; (0, 0) for plain nodes and layers, (0.5, 0.5) for sprites.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchorPoint; }
    /// The anchor point in points (anchor times content size).
    Vec2 getAnchorPointInPoints() const;
    /// Untransformed size in design points; sprites and labels set their own.
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize; }
    /// Sets both scale factors (1 is natural size).
    void setScale(float scale);
    /// Sets one scale factor; negative values mirror.
    void setScaleX(float scale);
    void setScaleY(float scale);
    /// The x scale (use when both are equal).
    float getScale() const { return scaleX; }
    /// Scale factor along each axis.
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    /// Rotation about the anchor point in degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation; }
    /// Mirrors the node's own drawing horizontally (children are not mirrored).
    virtual void setFlipX(bool flipped);
    bool isFlipX() const { return flipX; }

    // Appearance.
    /// A hidden node draws neither itself nor its children but still runs its actions.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible; }
    /// 0 (transparent) to 255; not passed on to children.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity; }
    /// Tint of the node's own drawing; white (the default) leaves it unchanged.
    virtual void setColor(Color3 color);
    Color3 getColor() const { return color; }

    // Identity.
    /// Number for finding the node with getChildByTag; TAG_NONE by default.
    void setTag(int value) { tag = value; }
    int getTag() const { return tag; }
    /// A retained object the owner hangs on the node.
    void setUserObject(Object* object);
    Object* getUserObject() const { return userObject; }
    /// An untyped pointer the owner hangs on the node (not owned).
    void setUserData(void* data) { userData = data; }
    void* getUserData() const { return userData; }

    // Tree.
    /// Adds and retains a child with its own z and tag; a child that has a parent is refused.
    virtual void addChild(Node* child);
    /// Adds a child at the given z (lower draws first).
    virtual void addChild(Node* child, int zOrder);
    /// Adds a child at the given z and gives it the tag.
    virtual void addChild(Node* child, int zOrder, int tag);
    /// Removes a child; with clean-up its timers and actions (and its subtree's) are dropped.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with the tag, if any.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes and releases every child.
    void removeAllChildren(bool cleanup = true);
    /// Removes this node from its parent, if it has one (may free the node).
    void removeFromParent(bool cleanup = true);
    /// Moves a child to a new z, after the others of that z.
    void reorderChild(Node* child, int zOrder);
    /// The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order.
    const std::vector<Node*>& getChildren() const { return children; }
    /// Number of direct children.
    size_t getChildrenCount() const { return children.size(); }
    /// The parent or null (not retained by the child).
    Node* getParent() const { return parent; }
    /// Drawing order among the siblings: lower draws first, below 0 under the parent.
    int getZOrder() const { return zOrder; }
    /// True between onEnter and onExit: the node is part of the running scene.
    bool isRunning() const { return running; }

    // Lifecycle, called by the engine on the whole subtree; overrides call the base first.
    /// The node joins the running scene: its timers and actions start.
    virtual void onEnter();
    /// The transition that brought the scene in has ended.
    virtual void onEntryTransitionFinished();
    /// A transition that takes the scene away has started.
    virtual void onExitTransitionStarted();
    /// The node leaves the running scene: its timers and actions pause.
    virtual void onExit();
    /// Drops this subtree's timers and actions.
    virtual void cleanup();

    // Space conversion.
    /// Node space (origin at the node's bottom-left corner) to parent space.
    Affine nodeToParentTransform() const;
    /// Node space to world (design) space, through every ancestor.
    Affine nodeToWorldTransform() const;
    /// World (design) space to node space.
    Affine worldToNodeTransform() const;
    /// A world point in design points to this node's space.
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    /// A point of this node's space to world design points.
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// Node space relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    /// A point relative to the anchor point to world design points.
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    /// The node's rectangle in its parent's space (content size through its transform).
    Rect getBoundingBox() const;

    // Actions.
    /// Runs the action on this node (the action manager retains it). Returns the action.
    Action* runAction(Action* action);
    /// Stops every action of this node.
    void stopAllActions();
    /// Stops one action of this node; unknown ones are ignored.
    void stopAction(Action* action);
    /// Stops the first action with the tag.
    void stopActionByTag(int tag);
    /// The first running action with the tag, or null (owned by the action manager).
    Action* getActionByTag(int tag) const;
    /// Actions still running on this node.
    size_t getNumberOfRunningActions() const;

    // Timers (see Scheduler for the firing rule).
    /// Calls selector(dt) every `interval` seconds (0: every frame) after `delay`, `repeat` more times.
    void schedule(TimerSelector selector, float interval = 0, unsigned repeat = REPEAT_FOREVER,
                  float delay = 0);
    /// Calls the selector once after `delay` seconds.
    void scheduleOnce(TimerSelector selector, float delay);
    /// Drops the timer of the selector, also from inside its own call.
    void unschedule(TimerSelector selector);
    /// Drops every timer of this node.
    void unscheduleAllSelectors();
    /// Whether the selector has a timer on this node.
    bool isScheduled(TimerSelector selector) const;

    /// Pauses this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    /// Resumes what pauseSchedulerAndActions paused.
    void resumeSchedulerAndActions();
    /// True between pauseSchedulerAndActions and resumeSchedulerAndActions.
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
