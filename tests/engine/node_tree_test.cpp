// The node tree: drawing order, lifecycle calls, changes made during callbacks, transforms and the dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine_test_support.h"

using namespace zen;
using enginetest::Probe;
using enginetest::RecordingRenderer;

namespace {

class NodeTreeTest : public enginetest::EngineTest {
  protected:
    // Outlives the nodes, which still log while the director resets.
    std::vector<std::string> events;
};

// Lists the children in stored order. The cast is unchecked, so each child of the given parent
// must be a Probe; a plain Node here would be undefined behaviour.
std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(static_cast<Probe*>(child)->name);
    return names;
}

namespace game {
// A class in a namespace: the dump shows its bare name.
class Shield : public Node {};
}  // namespace game

// Draws nothing but logs when it is drawn.
class DrawLog : public Probe {
  public:
    void draw(Renderer&, const Affine&) override { note("draw"); }
};

// Removes its sibling tagged 2 when it exits.
class SiblingRemover : public Probe {
  public:
    void onExit() override {
        Probe::onExit();
        // Looks the sibling up afresh on each exit, so a missing parent or an already removed
        // sibling leaves nothing to do.
        if (Node* sibling = getParent() ? getParent()->getChildByTag(2) : nullptr)
            getParent()->removeChild(sibling, true);
    }
};

// Leaves its parent as soon as it enters.
class SelfRemover : public Probe {
  public:
    void onEnter() override {
        Probe::onEnter();
        // Has to be the last statement: the removal may drop the final reference, so no member may
        // be touched after it.
        removeFromParent(true);
    }
};

}  // namespace

TEST_F(NodeTreeTest, ChildrenAreOrderedByZWithEqualZInInsertionOrder) {
    Node* parent = Node::create();
    parent->addChild(Probe::create("a"), 1);
    parent->addChild(Probe::create("b"), 0);
    parent->addChild(Probe::create("c"), 1);
    parent->addChild(Probe::create("d"), -1);
    parent->addChild(Probe::create("e"), 0);
    // "b" goes in front of "a" because 0 is below 1, "c" lands behind "a" as the later of two
    // equals, "d" goes to the very front, and "e" goes behind "b" but ahead of "a".
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // Re-ordering puts the child at the end of its new z group, even when z does not change.
    parent->reorderChild(parent->getChildren()[1], 0);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "e", "b", "a", "c"}));
    // Index 3 is now "a". Moving it from 1 to -1 puts it behind "d", which was already in that
    // group.
    parent->reorderChild(parent->getChildren()[3], -1);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"d", "a", "e", "b", "c"}));
    EXPECT_EQ(parent->getChildren()[1]->getZOrder(), -1);
}

TEST_F(NodeTreeTest, ChildrenByTagAndRemoval) {
    Node* parent = Node::create();
    Probe* a = Probe::create("a");
    Probe* b = Probe::create("b");
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, 7);
    parent->addChild(Probe::create("c"), 0, 9);
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    // Two children share tag 7. Lookup and removal both take the first in child order, so "a" goes
    // and "b" is found next.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), b);
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByTag(42);  // nothing to remove
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, AChildWithAParentIsNotAddedTwice) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The child already has a parent, so this call, the repeated one below and the attempt to add
    // a node to itself must all leave the tree unchanged.
    second->addChild(child);
    first->addChild(child);
    first->addChild(first);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, LifecycleCallsFollowTheTreeOrder) {
    Probe* parent = Probe::create("p", &events);
    parent->addChild(Probe::create("c", &events));
    scene->addChild(parent);
    // Entering runs from the parent down, while the "entered" calls run from the children up.
    EXPECT_EQ(events, (std::vector<std::string>{"p:enter", "c:enter", "c:entered", "p:entered"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());

    events.clear();
    // Removal gives up the parent node's reference, so this one keeps the probe valid for the
    // checks and for adding it again.
    parent->retain();
    scene->removeChild(parent, true);
    // All three stages go from child to parent, and each stage finishes for the whole subtree
    // before the next one starts.
    EXPECT_EQ(events, (std::vector<std::string>{"c:exiting", "p:exiting", "c:exit", "p:exit", "c:cleanup",
                                                "p:cleanup"}));
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);

    events.clear();
    scene->addChild(parent);
    // Passing false leaves out the cleanup stage, so the list ends with the exits. The node had
    // been cleaned up before, and still enters in full when added again.
    scene->removeChild(parent, false);
    EXPECT_EQ(events, (std::vector<std::string>{"p:enter", "c:enter", "c:entered", "p:entered", "c:exiting",
                                                "p:exiting", "c:exit", "p:exit"}));
    parent->release();
}

TEST_F(NodeTreeTest, NodesOutsideTheRunningSceneDoNotEnter) {
    Node* detached = Node::create();
    detached->addChild(Probe::create("c", &events));
    // Adding a child only makes it enter when the parent is running, and this parent was never put
    // in the scene.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(detached->getChildren()[0]->isRunning());
}

TEST_F(NodeTreeTest, OnExitMayRemoveASiblingWhichThenExitsOnce) {
    Node* parent = Node::create();
    auto* remover = Probe::make<SiblingRemover>("remover", &events);
    Probe* second = Probe::create("second", &events);
    parent->addChild(remover);
    // Tag 2 is the one SiblingRemover searches for, so this child is removed while its parent is
    // still passing the exit on to its children.
    parent->addChild(second, 0, 2);
    parent->addChild(Probe::create("third", &events));
    scene->addChild(parent);
    // The parent is read after it has left the scene, so the test holds a reference of its own.
    parent->retain();
    events.clear();
    scene->removeChild(parent, true);
    // The sibling exits through its own removal, and the parent's pass over its children must not
    // make it exit a second time. The child behind it must not be skipped either.
    EXPECT_EQ(std::count(events.begin(), events.end(), "second:exit"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "third:exit"), 1);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"remover", "third"}));
    parent->release();
}

TEST_F(NodeTreeTest, OnEnterMayRemoveTheNodeItselfAndSiblingsStillEnter) {
    Node* parent = Node::create();
    parent->addChild(Probe::make<SelfRemover>("leaver", &events));
    parent->addChild(Probe::create("stayer", &events));
    scene->addChild(parent);
    // The first child leaves while the parent is still entering its children. The shortened list
    // must not make the second child miss its own calls.
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"stayer"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    EXPECT_NE(std::find(events.begin(), events.end(), "stayer:entered"), events.end());
}

TEST_F(NodeTreeTest, ANodeRemovingItselfFromItsTimerIsSafe) {
    Probe* probe = Probe::create("p");
    scene->addChild(probe);
    // The node goes away while the scheduler is inside its timer call, so the scheduler has to
    // cope with a target that disappears during the callback.
    probe->onTick = [](Probe* self) { self->removeFromParent(true); };
    probe->schedule(ZEN_TIMER(Probe::tick), 0.1f);
    frames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, DestroyingAParentDetachesItsChildrenAndReleasesTheUserObject) {
    Node* child = Node::create();
    child->retain();
    Node* data = Node::create();
    data->retain();
    {
        Node* parent = Node::create();
        parent->retain();
        parent->addChild(child);
        parent->setUserObject(data);
        EXPECT_EQ(data->getReferenceCount(), 3u);  // ours, the pool's, the parent's
        // Drops the pool's references, so the release on the next line is the last one and
        // destroys the parent here rather than at some later drain.
        AutoreleasePool::shared().drain();
        parent->release();
    }
    EXPECT_EQ(child->getParent(), nullptr);
    // Only the test's own reference is left: the pool's went with the drain and the parent's with
    // its destruction. The same holds for the user object.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(data->getReferenceCount(), 1u);
    child->release();
    data->release();
}

TEST_F(NodeTreeTest, TransformPutsTheAnchorAtThePosition) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    // The anchor lies at (20, 10) inside the 40 x 20 node, so the lower left corner is at (100 -
    // 20, 50 - 10) = (80, 40).
    Vec2 corner = node->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(corner.x, 80);
    EXPECT_FLOAT_EQ(corner.y, 40);

    node->setScaleX(2);
    node->setScaleY(0.5f);
    // Scaling keeps the anchor in place: the box becomes 80 x 10, so its origin is (100 - 40, 50 -
    // 5) = (60, 45).
    Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 60);
    EXPECT_FLOAT_EQ(box.origin.y, 45);
    EXPECT_FLOAT_EQ(box.size.width, 80);
    EXPECT_FLOAT_EQ(box.size.height, 10);
}

TEST_F(NodeTreeTest, RotationIsClockwiseAndConversionsRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setRotation(90);
    node->setPosition(5, 5);
    parent->addChild(node);
    // (1, 0) in node space turns clockwise to (0, -1), scaled by the parent.
    Vec2 p = node->convertToWorldSpace(Vec2(1, 0));
    // The turned point (0, -1) moves by the node's position to (5, 4), doubles to (10, 8) in the
    // parent and ends at (20, 28).
    EXPECT_NEAR(p.x, 10 + 2 * 5, 1e-4);
    EXPECT_NEAR(p.y, 20 + 2 * (5 - 1), 1e-4);
    Vec2 back = node->convertToNodeSpace(p);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor in the middle of a 10 x 10 node, node point (5, 5) is the anchor itself, so
    // the anchor-relative result is zero.
    Vec2 ar = node->convertToNodeSpaceAR(node->convertToWorldSpace(Vec2(5, 5)));
    EXPECT_NEAR(ar.x, 0, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);
    Vec2 world = node->convertToWorldSpaceAR(Vec2(0, 0));
    // The anchor sits at the node's position (5, 5), which the parent maps to (10 + 2 * 5, 20 + 2
    // * 5), whatever the rotation.
    EXPECT_NEAR(world.x, 20, 1e-4);
    EXPECT_NEAR(world.y, 30, 1e-4);
}

TEST_F(NodeTreeTest, AZeroScaleNodeContainsNoWorldPoint) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setScale(0);
    // A zero scale cannot be inverted. The point asked for is the node's own position, so the
    // result must be one that falls outside the node's rectangle, or an invisible node could be
    // hit.
    Vec2 local = node->convertToNodeSpace(Vec2(0, 0));
    EXPECT_FALSE(Rect(0, 0, 10, 10).containsPoint(local));
}

TEST_F(NodeTreeTest, VisitDrawsNegativeZFirstThenSelfThenTheRest) {
    DrawLog* root = Probe::make<DrawLog>("root", &events);
    root->addChild(Probe::make<DrawLog>("front", &events), 1);
    root->addChild(Probe::make<DrawLog>("back", &events), -1);
    root->addChild(Probe::make<DrawLog>("same", &events), 0);
    DrawLog* hidden = Probe::make<DrawLog>("hidden", &events);
    // This child is visible itself, so its absence from the log shows that hiding a node skips its
    // whole subtree.
    hidden->addChild(Probe::make<DrawLog>("hiddenChild", &events));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    RecordingRenderer renderer;
    // The tree is visited directly and never enters the scene, so no lifecycle lines mix with the
    // draw lines.
    root->visit(renderer, Affine::identity());
    EXPECT_EQ(events, (std::vector<std::string>{"back:draw", "root:draw", "same:draw", "front:draw"}));
}

TEST_F(NodeTreeTest, DescribeDumpsFieldsTypeNamesAndChildrenInDrawingOrder) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    auto* shield = new game::Shield();
    shield->init();
    shield->setTag(5);
    shield->setContentSize(Size(20, 10));
    shield->setAnchorPoint(Vec2(0.5f, 0.5f));
    shield->setPosition(10, 10);
    shield->setOpacity(128);
    shield->setFlipX(true);
    parent->addChild(shield, 3);
    // Gives up the reference that came with new. The parent took its own in addChild, so the
    // shield stays alive.
    shield->release();
    parent->addChild(Node::create(), -2);

    Json::Value out;
    parent->describe(out);
    EXPECT_EQ(out["type"].asString(), "Node");
    ASSERT_EQ(out["children"].size(), 2u);
    // This child was added last, but its z of -2 puts it ahead of the shield.
    EXPECT_EQ(out["children"][0]["z"].asInt(), -2);
    const Json::Value& s = out["children"][1];
    EXPECT_EQ(s["type"].asString(), "Shield");
    EXPECT_EQ(s["tag"].asInt(), 5);
    EXPECT_EQ(s["z"].asInt(), 3);
    EXPECT_DOUBLE_EQ(s["x"].asDouble(), 10);
    // "x" is relative to the parent, while "wx" and "wy" are in world space and refer to the
    // anchor: 100 + 10 and 50 + 10. The corner would be at (100, 55).
    EXPECT_DOUBLE_EQ(s["wx"].asDouble(), 110);
    EXPECT_DOUBLE_EQ(s["wy"].asDouble(), 60);
    EXPECT_DOUBLE_EQ(s["ax"].asDouble(), 0.5);
    EXPECT_DOUBLE_EQ(s["w"].asDouble(), 20);
    EXPECT_DOUBLE_EQ(s["h"].asDouble(), 10);
    EXPECT_DOUBLE_EQ(s["sx"].asDouble(), 1);
    EXPECT_DOUBLE_EQ(s["rot"].asDouble(), 0);
    EXPECT_TRUE(s["flipX"].asBool());
    EXPECT_TRUE(s["visible"].asBool());
    EXPECT_EQ(s["opacity"].asInt(), 128);
    // The array is present even though the shield has no children, so a reader of the dump need
    // not test for the key.
    EXPECT_TRUE(s["children"].isArray());
}

TEST_F(NodeTreeTest, AnchorsAndSizesStartAsDocumented) {
    EXPECT_EQ(Node::create()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(scene->getContentSize(), Size(480, 320));
}

TEST(AffineTest, ConcatAppliesInnerFirstAndInverseUndoes) {
    // A new Affine is the identity, so only the fields that differ from it are set.
    Affine scale;
    scale.a = 2;
    scale.d = 3;
    Affine move;
    move.tx = 5;
    move.ty = -1;
    // The argument is applied first: (1, 1) scales to (2, 3) and then moves to (7, 2). In the
    // opposite order the result would be (12, 0).
    Vec2 p = move.concat(scale).apply(Vec2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 2);
    Vec2 back = move.concat(scale).inverted().apply(p);
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 1);
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(4, 5)), 5);
}

TEST_F(NodeTreeTest, ScenesAreNumberedInTheOrderTheyAreMadeAndNeverTwice) {
    zen::Scene* first = zen::Scene::create();
    zen::Scene* second = zen::Scene::create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(first->getSerial(), 0u);
    // Compares against the first serial instead of a fixed number, since the fixture has already
    // made a scene of its own.
    EXPECT_EQ(second->getSerial(), first->getSerial() + 1);
}
