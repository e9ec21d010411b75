// The node tree: transforms, drawing order, lifecycle, and the node's timers and actions.
#include "engine/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/action.h"
#include "engine/director.h"

namespace zen {

namespace {

// Keeps a tree of retained children sorted by z and walks it for lifecycle calls, transforms and
// drawing. Adding a child to a running parent sends it through the enter callbacks, and removing a
// running child sends it through the exit ones. Timers and actions live in the director's
// scheduler and action manager, with the node as their target; the running and pausedByUser flags
// decide whether they are paused. World transforms are multiplied together on demand, so the plain
// setters have nothing to refresh.
Scheduler& scheduler() {
    return Director::shared().getScheduler();
}
ActionManager& actionManager() {
    return Director::shared().getActionManager();
}

// A snapshot of the children, retained, so that callbacks may change the tree while it is walked.
class ChildrenSnapshot {
  public:
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : nodes(children) {
        for (Node* node : nodes) node->retain();
    }
    ~ChildrenSnapshot() {
        for (Node* node : nodes) node->release();
    }
    // A copy would release the nodes a second time without having retained them.
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    std::vector<Node*> nodes;
};

// The class name without namespaces ("zen::Sprite" -> "Sprite").
std::string typeName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangled name is allocated with malloc, so it is freed here, after name has copied it;
    // freeing null is harmless.
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    // The constructor is protected, so the create() helper cannot be used here.
    auto* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    for (Node* child : children) {
        // A child that someone else retains outlives this node, so its parent link is cleared
        // first; it can then be added to another parent.
        child->parent = nullptr;
        child->release();
    }
    children.clear();
    releaseAndClear(userObject);
    // Normally nothing is left (the scheduler and action manager retain their targets); this keeps a
    // stray registration from ever pointing at freed memory.
    scheduler().unscheduleAllForTarget(this);
    actionManager().removeAllActionsFromTarget(this);
}

void Node::setPosition(Vec2 value) {
    position = value;
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint = anchor;
}

// An anchor of (0.5, 0.5) on a 100 x 40 node gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint.x * contentSize.width, anchorPoint.y * contentSize.height);
}

void Node::setContentSize(Size size) {
    contentSize = size;
}

void Node::setScale(float scale) {
    scaleX = scale;
    scaleY = scale;
}

void Node::setScaleX(float scale) {
    scaleX = scale;
}

void Node::setScaleY(float scale) {
    scaleY = scale;
}

void Node::setRotation(float degrees) {
    rotation = degrees;
}

// The flag is not part of nodeToParentTransform(), so drawing code has to apply it.
void Node::setFlipX(bool flipped) {
    flipX = flipped;
}

void Node::setVisible(bool value) {
    visible = value;
}

void Node::setOpacity(uint8_t value) {
    opacity = value;
}

void Node::setColor(Color3 value) {
    color = value;
}

void Node::setUserObject(Object* object) {
    assignRetained(userObject, object);
}

void Node::addChild(Node* child) {
    // Uses the z and tag the child already has, so a child that was removed and is added again
    // keeps both. The null check must come before they are read.
    if (child) addChild(child, child->zOrder, child->tag);
}

void Node::addChild(Node* child, int z) {
    if (child) addChild(child, z, child->tag);
}

void Node::addChild(Node* child, int z, int childTag) {
    // A node has one parent; adding one that already has a parent (or itself) is refused.
    if (!child || child == this || child->parent) return;
    child->retain();
    child->parent = this;
    child->tag = childTag;
    insertChild(child, z);
    if (running) {
        // The parent is already on stage, so there is no transition to wait for and both callbacks
        // follow each other.
        child->onEnter();
        child->onEntryTransitionFinished();
    }
}

// Needs children sorted by z and keeps them so. For siblings with z 0, 0, 1, a new child with z 0
// goes in at index 2. A listed child's zOrder must not be changed in place, or the binary search
// and visit() would go wrong.
void Node::insertChild(Node* child, int z) {
    child->zOrder = z;
    // After every sibling of the same z: equal-z siblings draw in the order they arrived (a
    // re-ordered one goes to the end of its group).
    auto at = std::upper_bound(children.begin(), children.end(), z,
                               [](int value, const Node* other) { return value < other->zOrder; });
    children.insert(at, child);
}

void Node::removeChild(Node* child, bool doCleanup) {
    // The null case also covers removeChildByTag() when no child has the tag.
    if (!child || child->parent != this) return;
    // Kept alive through its exit callbacks, which may change the tree.
    child->retain();
    // The exit callbacks run while the child is still linked, so they can reach its parent and
    // siblings.
    if (child->running) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    auto it = std::find(children.begin(), children.end(), child);
    // Checked again because a callback may already have removed the child; releasing it here too
    // would drop a reference the parent no longer holds.
    if (it != children.end() && child->parent == this) {
        children.erase(it);
        child->parent = nullptr;
        child->release();
    }
    // Ends the temporary hold and may free the child.
    child->release();
}

void Node::removeChildByTag(int childTag, bool doCleanup) {
    removeChild(getChildByTag(childTag), doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
    // removeChild() erases from children, so the loop walks a copy.
    ChildrenSnapshot snapshot(children);
    for (Node* child : snapshot.nodes) removeChild(child, doCleanup);
}

void Node::removeFromParent(bool doCleanup) {
    // This may free the node, so nothing may touch its members afterwards.
    if (parent) parent->removeChild(this, doCleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent != this) return;
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end()) return;
    // Taken out before its z changes, so the list stays sorted. The child stays retained and gets
    // no exit or enter callbacks.
    children.erase(it);
    insertChild(child, z);
}

Node* Node::getChildByTag(int childTag) const {
    for (Node* child : children)
        if (child->tag == childTag) return child;
    return nullptr;
}

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered at once
    // by addChild().
    running = true;
    if (!pausedByUser) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
    }
    ChildrenSnapshot snapshot(children);
    // The snapshot may hold a child that an earlier callback removed, or removed and added again;
    // the parent and running checks skip the first and avoid entering the second twice.
    for (Node* child : snapshot.nodes)
        if (child->parent == this && !child->running) child->onEnter();
}

void Node::onEntryTransitionFinished() {
    ChildrenSnapshot snapshot(children);
    for (Node* child : snapshot.nodes)
        if (child->parent == this) child->onEntryTransitionFinished();
}

void Node::onExitTransitionStarted() {
    ChildrenSnapshot snapshot(children);
    for (Node* child : snapshot.nodes)
        if (child->parent == this) child->onExitTransitionStarted();
}

// Mirrors onEnter(): the children leave first, while this node still counts as running, and the
// flag drops last.
void Node::onExit() {
    {
        ChildrenSnapshot snapshot(children);
        for (Node* child : snapshot.nodes)
            if (child->parent == this && child->running) child->onExit();
    }
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    running = false;
}

// Leaves the tree itself intact; children stay linked and retained.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildrenSnapshot snapshot(children);
    for (Node* child : snapshot.nodes)
        if (child->parent == this) child->cleanup();
}

// Scales along the node's own axes, then rotates, then moves.
Affine Node::nodeToParentTransform() const {
    float radians = rotation * 3.14159265358979f / 180.0f;
    // No rotation skips the trigonometry and gives exact factors.
    float cosine = rotation == 0 ? 1 : std::cos(radians);
    float sine = rotation == 0 ? 0 : std::sin(radians);
    Affine m;
    // Clockwise rotation: +x turns towards -y.
    m.a = cosine * scaleX;
    m.b = -sine * scaleX;
    m.c = sine * scaleY;
    m.d = cosine * scaleY;
    Vec2 anchor = getAnchorPointInPoints();
    // The offset puts the anchor point exactly on position. For position (100, 50), size 40 x 20,
    // anchor (0.5, 0.5) and scale 2, the anchor is (20, 10) in points and the offset (60, 30); the
    // anchor then lands on 2 * 20 + 60 = 100 and 2 * 10 + 30 = 50.
    m.tx = position.x - (m.a * anchor.x + m.c * anchor.y);
    m.ty = position.y - (m.b * anchor.x + m.d * anchor.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // The ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last. visit() multiplies in the same order.
    for (const Node* p = parent; p; p = p->parent) m = p->nodeToParentTransform().concat(m);
    return m;
}

Affine Node::worldToNodeTransform() const {
    // Walks up to the root and inverts on each call; code converting many points can keep the
    // result while the tree stands still.
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // With the anchor at (20, 10) in points, node point (25, 10) becomes (5, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    Affine m = nodeToParentTransform();
    Vec2 corners[4] = {m.apply(Vec2(0, 0)), m.apply(Vec2(contentSize.width, 0)),
                       m.apply(Vec2(0, contentSize.height)),
                       m.apply(Vec2(contentSize.width, contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    // A 40 x 20 node turned by 90 degrees gives a box 20 wide and 40 high. Children are not
    // counted.
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Action* Node::runAction(Action* action) {
    // On a node that is not running or is paused, the action is added paused and waits for
    // onEnter() or resumeSchedulerAndActions().
    if (action) actionManager().addAction(action, this, !running || pausedByUser);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The target check keeps a node from stopping an action that runs on another one.
    if (action && action->getTarget() == this) actionManager().removeAction(action);
}

void Node::stopActionByTag(int actionTag) {
    actionManager().removeActionByTag(actionTag, this);
}

Action* Node::getActionByTag(int actionTag) const {
    return actionManager().getActionByTag(actionTag, const_cast<Node*>(this));
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::schedule(TimerSelector selector, float interval, unsigned repeat, float delay) {
    scheduler().schedule(this, selector, interval, repeat, delay, !running || pausedByUser);
}

void Node::scheduleOnce(TimerSelector selector, float delay) {
    // Interval 0 with 0 repeats leaves a single call, after the delay.
    schedule(selector, 0, 0, delay);
}

void Node::unschedule(TimerSelector selector) {
    scheduler().unschedule(this, selector);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(TimerSelector selector) const {
    return scheduler().isScheduled(const_cast<Node*>(this), selector);
}

void Node::pauseSchedulerAndActions() {
    // The flag outlasts leaving and entering the scene: onEnter() resumes nothing while it is set,
    // and new timers and actions start paused.
    pausedByUser = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    pausedByUser = false;
    // A node outside the running scene stays paused until it enters.
    if (!running) return;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!visible) return;
    Affine m = parentToWorld.concat(nodeToParentTransform());
    size_t i = 0;
    // Relies on the children being sorted by z: the loop stops at the first z of 0 or more, and
    // the second loop goes on from the same index. With z -1, 0, 2 the order is child -1, this
    // node, child 0, child 2.
    for (; i < children.size() && children[i]->zOrder < 0; ++i) children[i]->visit(renderer, m);
    draw(renderer, m);
    for (; i < children.size(); ++i) children[i]->visit(renderer, m);
}

void Node::draw(Renderer&, const Affine&) {}

void Node::describe(Json::Value& out) const {
    Affine world = nodeToWorldTransform();
    // x and y are in the parent's space, while wx and wy give the same anchor point in world
    // space.
    Vec2 anchorWorld = world.apply(getAnchorPointInPoints());
    out["type"] = typeName(*this);
    out["tag"] = tag;
    out["z"] = zOrder;
    out["x"] = position.x;
    out["y"] = position.y;
    out["wx"] = anchorWorld.x;
    out["wy"] = anchorWorld.y;
    out["ax"] = anchorPoint.x;
    out["ay"] = anchorPoint.y;
    out["w"] = contentSize.width;
    out["h"] = contentSize.height;
    out["sx"] = scaleX;
    out["sy"] = scaleY;
    out["rot"] = rotation;
    out["flipX"] = flipX;
    out["visible"] = visible;
    out["opacity"] = static_cast<int>(opacity);
    Json::Value list(Json::arrayValue);
    // Goes down the whole subtree in drawing order and includes hidden nodes, which visit() would
    // skip.
    for (Node* child : children) {
        Json::Value item(Json::objectValue);
        child->describe(item);
        list.append(item);
    }
    out["children"] = list;
}

}  // namespace zen
