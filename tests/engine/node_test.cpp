/*
 * Checks a node's transforms, drawing order, inherited opacity and colour, lookups, parenting
 * rules and scene events. The transform tests use bare nodes with no scene, as the mapping depends
 * only on a node and its ancestors. The others hang nodes on the fixture's scene; where drawing
 * matters, recording nodes append to a log that is read after drawScene, and elsewhere callbacks
 * or a log capture show what happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/render/NullRenderer.h"
#include "support/CaseNames.h"

using namespace engine;
using enginetest::DrawRecord;
using enginetest::EngineTest;
using enginetest::RecordingNode;

namespace {

// Allows a small error because rotation and skew bring in float rounding. what tells which case or
// node failed.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX = 1, scaleY = 1, rotation = 0, skewX = 0;
    // One point given twice: in the node's own space and in its parent's.
    Vec2 local, expectedInParent;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

// Each case is checked in both directions, so it needs a transform that can be inverted, which
// rules out a scale of 0.
TEST_P(NodeTransform, MapsLocalPointsIntoTheParentAndBack) {
    const TransformCase& c = GetParam();
    auto node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setSkewX(c.skewX);
    expectNear(node->nodeToParentTransform().apply(c.local), c.expectedInParent, c.name);
    expectNear(node->parentToNodeTransform().apply(c.expectedInParent), c.local, c.name);
}

// Points are taken relative to the anchor, scaled, turned and then moved to the position. With a
// centre anchor on 100 x 50, the corner (0, 0) is (-50, -25) from the anchor and lands at (150,
// 75); scale x of -1 makes that (50, -25), so (250, 75). In the scale and rotation case (10, 5) is
// (5, 0) from the anchor, doubles to (10, 0) and turns clockwise to (0, -10).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"plain offset", {10, 20}, {0, 0}, {50, 50}, 1, 1, 0, 0, {5, 5}, {15, 25}},
        TransformCase{"centre anchor puts the anchor at the position",
                      {200, 100},
                      {0.5f, 0.5f},
                      {100, 50},
                      1,
                      1,
                      0,
                      0,
                      {50, 25},
                      {200, 100}},
        TransformCase{"centre anchor lower-left corner",
                      {200, 100},
                      {0.5f, 0.5f},
                      {100, 50},
                      1,
                      1,
                      0,
                      0,
                      {0, 0},
                      {150, 75}},
        TransformCase{"rotation is clockwise: x axis turns down",
                      {0, 0},
                      {0, 0},
                      {10, 10},
                      1,
                      1,
                      90,
                      0,
                      {10, 0},
                      {0, -10}},
        TransformCase{"rotation is clockwise: y axis turns right",
                      {0, 0},
                      {0, 0},
                      {10, 10},
                      1,
                      1,
                      90,
                      0,
                      {0, 10},
                      {10, 0}},
        TransformCase{"negative scale mirrors about the anchor",
                      {200, 100},
                      {0.5f, 0.5f},
                      {100, 50},
                      -1,
                      1,
                      0,
                      0,
                      {0, 0},
                      {250, 75}},
        TransformCase{"scale and rotation about the anchor",
                      {0, 0},
                      {0.5f, 0.5f},
                      {10, 10},
                      2,
                      2,
                      90,
                      0,
                      {10, 5},
                      {0, -10}},
        TransformCase{"skew x leans the y axis", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, {0, 10}, {10, 10}}),
    casenames::ByName());

TEST(NodeTransformNesting, WorldTransformIsTheProductOverAncestors) {
    auto parent = Node::create();
    parent->setPosition({100, 100});
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition({10, 10});
    child->setContentSize({20, 10});
    parent->addChild(child);
    auto grandchild = Node::create();
    grandchild->setPosition({5, 0});
    // Under the quarter turn (1, 0) becomes (0, -1), so (5, -1) in child and (15, 9) in parent,
    // which then doubles it and adds 100.
    grandchild->setRotation(90);
    child->addChild(grandchild);

    // (5, 0) is (15, 10) in the parent, then 100 + 2 * 15 = 130 and 100 + 2 * 10 = 120.
    expectNear(child->convertToWorldSpace({5, 0}), {130, 120}, "child");
    expectNear(child->convertToNodeSpace({130, 120}), {5, 0}, "child back");
    // grandchild's x axis points down after the clockwise quarter turn.
    expectNear(grandchild->convertToWorldSpace({1, 0}), {100 + 2 * 15, 100 + 2 * 9}, "grandchild");
    // boundingBox is in the parent's space, so the parent's scale does not show; worldBoundingBox
    // includes it.
    EXPECT_EQ(child->boundingBox(), Rect(10, 10, 20, 10));
    Rect world = child->worldBoundingBox();
    EXPECT_FLOAT_EQ(world.origin.x, 120);
    EXPECT_FLOAT_EQ(world.size.width, 40);
    // The world box spans 120 to 160 by 120 to 140, so these two points lie just inside and just
    // outside its right edge.
    EXPECT_TRUE(child->containsWorldPoint({159, 139}));
    EXPECT_FALSE(child->containsWorldPoint({161, 139}));
}

// A zero scale squashes the node to a line and leaves no way back from world to local points. Both
// points lie on that line and must still miss.
TEST(NodeTransformNesting, ScaleZeroNeverHits) {
    auto node = Node::create();
    node->setContentSize({100, 100});
    node->setScaleX(0);
    EXPECT_FALSE(node->containsWorldPoint({0, 0}));
    EXPECT_FALSE(node->containsWorldPoint({0, 50}));
}

}  // namespace

TEST_F(EngineTest, EqualZOrdersDrawInArrivalOrderAndSetLocalZOrderCountsAsArrival) {
    std::vector<DrawRecord> log;
    auto parent = RecordingNode::create(log, "parent");
    scene->addChild(parent);
    const std::pair<const char*, int> kids[] = {{"a", 0}, {"b", 0}, {"neg", -1}, {"top", 1}, {"c", 0}};
    for (auto [name, z] : kids)
        parent->addChild(RecordingNode::create(log, name), z);
    // The value does not change, but the call makes a the newest arrival at z 0, so it draws after
    // b and c.
    parent->getChildByName("a")->setLocalZOrder(0);

    director().drawScene();
    std::vector<std::string> order;
    for (const auto& r : log)
        order.push_back(r.name);
    EXPECT_EQ(order, (std::vector<std::string>{"neg", "parent", "b", "c", "a", "top"}));
    // children() keeps the order of adding; neither drawing nor the z change above rearranges it.
    std::vector<std::string> insertion;
    for (const auto& c : parent->children())
        insertion.push_back(c->name());
    EXPECT_EQ(insertion, (std::vector<std::string>{"a", "b", "neg", "top", "c"}));
}

// The parent's flags are switched on a live tree, so the child's displayed values must follow
// without adding it again.
TEST_F(EngineTest, OpacityAndColourCascadeOnlyWhereTheParentPassesThemOn) {
    std::vector<DrawRecord> log;
    auto parent = RecordingNode::create(log, "parent");
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    auto child = RecordingNode::create(log, "child");
    child->setOpacity(128);
    parent->addChild(child);
    scene->addChild(parent);

    struct Case {
        bool opacity, color;
        std::uint8_t expectedOpacity;
        Color3B expectedColor;
    };
    // With opacity passed on, the child gets 128 * 128 / 255, about 64. Its own colour is white,
    // so a passed-on colour arrives as the parent's, unchanged.
    for (Case c : {Case{false, false, 128, {255, 255, 255}}, Case{true, false, 64, {255, 255, 255}},
                   Case{true, true, 64, {255, 0, 128}}}) {
        parent->setCascadeOpacityEnabled(c.opacity);
        parent->setCascadeColorEnabled(c.color);
        log.clear();
        director().drawScene();
        // An assert, because the entry at index 1 is read next. The parent draws first, so that
        // entry is the child's.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].context.opacity, c.expectedOpacity);
        EXPECT_EQ(log[1].context.color, c.expectedColor);
        EXPECT_EQ(child->displayedOpacity(), c.expectedOpacity);
        EXPECT_EQ(child->displayedColor(), c.expectedColor);
    }
}

TEST_F(EngineTest, InvisibleNodesSkipTheirSubtreeWhenDrawn) {
    std::vector<DrawRecord> log;
    auto parent = RecordingNode::create(log, "parent");
    parent->addChild(RecordingNode::create(log, "child"));
    scene->addChild(parent);
    parent->setVisible(false);
    director().drawScene();
    // Neither node was drawn, although the child itself is still visible.
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, LookupsByNameTagAndPath) {
    auto bg = box("Bg", {}, 0, scene);
    auto money = box("Node_Money", {}, 0, bg);
    auto text = box("Text_Money", {}, 0, money);
    // The same name as its sibling on purpose: a path lookup must return the one added first.
    auto second = box("Text_Money", {}, 0, money);
    second->setTag(7);
    EXPECT_EQ(scene->findByPath("Bg/Node_Money/Text_Money"), text);
    // Leading, trailing and doubled slashes are ignored.
    EXPECT_EQ(scene->findByPath("/Bg//Node_Money/Text_Money/"), text);
    EXPECT_EQ(scene->findByPath("Bg/Missing/Text_Money"), nullptr);
    EXPECT_EQ(money->getChildByTag(7), second);
    // text was never given a tag, and -1 finds it.
    EXPECT_EQ(money->getChildByTag(-1), text);

    std::vector<std::string> walked;
    // Visits the starting node first, then its descendants in order.
    bg->walk([&](Node& n) { walked.push_back(n.name()); });
    EXPECT_EQ(walked, (std::vector<std::string>{"Bg", "Node_Money", "Text_Money", "Text_Money"}));
}

TEST_F(EngineTest, AddingANodeThatHasAParentIsRefusedAndLogged) {
    LogCapture capture;
    auto a = box("a", {}, 0, scene);
    auto b = box("b", {}, 0, scene);
    auto child = box("child", {}, 0, a);
    b->addChild(child);
    // The refused call leaves both sides as they were: the child stays under a, and b gains
    // nothing.
    EXPECT_EQ(child->parent(), a);
    EXPECT_EQ(b->childrenCount(), 0u);
    EXPECT_TRUE(capture.contains("already has a parent"));
    child->addChild(a);  // a cycle is refused too
    EXPECT_EQ(a->parent(), scene);
}

TEST_F(EngineTest, EnterAndExitEventsReachChildrenBeforeTheirParent) {
    std::vector<std::string> events;
    // Each callback copies the name rather than holding the node, so the node does not end up
    // owning a reference to itself.
    auto hook = [&](const NodePtr& n) {
        std::string name = n->name();
        n->setOnEnterCallback([&events, name] { events.push_back(name + ":enter"); });
        n->setOnEnterTransitionDidFinishCallback([&events, name] { events.push_back(name + ":shown"); });
        n->setOnExitTransitionDidStartCallback([&events, name] { events.push_back(name + ":leaving"); });
        n->setOnExitCallback([&events, name] { events.push_back(name + ":exit"); });
        n->setOnCleanupCallback([&events, name] { events.push_back(name + ":cleanup"); });
    };
    auto parent = Node::create();
    parent->setName("p");
    auto child = Node::create();
    child->setName("c");
    hook(parent);
    hook(child);
    parent->addChild(child);
    EXPECT_TRUE(events.empty());  // nothing happens off-scene

    scene->addChild(parent);  // a shown scene: enter, then shown at once
    // The whole subtree enters before any node is told it is shown.
    EXPECT_EQ(events, (std::vector<std::string>{"c:enter", "p:enter", "c:shown", "p:shown"}));
    EXPECT_TRUE(child->isRunning());

    events.clear();
    parent->removeFromParent();
    // Leaving, exit and cleanup are three separate passes over the subtree, each with the child
    // before its parent.
    EXPECT_EQ(events, (std::vector<std::string>{"c:leaving", "p:leaving", "c:exit", "p:exit", "c:cleanup",
                                                "p:cleanup"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(EngineTest, ExceptionsInEventCallbacksAreLoggedAndTheTreeStaysConsistent) {
    LogCapture capture;
    auto node = Node::create();
    // The exception must not escape from addChild: it is caught and its text logged, and the node
    // still counts as running.
    node->setOnEnterCallback([] { throw std::runtime_error("enter went wrong"); });
    scene->addChild(node);
    EXPECT_TRUE(node->isRunning());
    EXPECT_TRUE(capture.contains("enter went wrong"));
}

TEST_F(EngineTest, ACallbackRemovingASiblingDuringEnterIsSafe) {
    auto parent = Node::create();
    auto first = Node::create();
    auto second = Node::create();
    bool secondEntered = false;
    std::weak_ptr<Node> weakSecond = second;
    first->setOnEnterCallback([weakSecond] {
        // first enters before second, so this takes second out of the list while the parent is
        // still working through it.
        if (auto s = weakSecond.lock()) s->removeFromParent();
    });
    second->setOnEnterCallback([&] { secondEntered = true; });
    parent->addChild(first);
    parent->addChild(second);
    // Drops the test's own reference, so it does not keep second alive once the callback removes
    // it.
    second.reset();
    scene->addChild(parent);
    // second was still waiting to enter when it was removed, so its callback must not run.
    EXPECT_FALSE(secondEntered);
    EXPECT_EQ(parent->childrenCount(), 1u);
}
