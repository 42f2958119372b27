// The contact world: bodies follow their nodes' world transforms, filters decide which pairs meet, and
// each overlap start is reported once, in the order the bodies were made.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/CaseNames.h"

namespace {

using engine::Director;
using engine::Node;
using engine::NodePtr;
using engine::PhysicsBody;
using engine::PhysicsBodyPtr;
using engine::PhysicsContact;
using engine::Scene;
using engine::Size;
using engine::Vec2;

class ContactWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Director::resetForTests();
        scene = Scene::createWithPhysics();
        Director::get().runWithScene(scene);
        world().addContactBeginListener(scene, [this](const PhysicsContact& c) {
            reports.emplace_back(c.nodeA->name(), c.nodeB->name());
            if (onReport) onReport(c);
            return true;
        });
    }
    void TearDown() override { Director::resetForTests(); }

    engine::PhysicsWorld& world() { return *scene->physicsWorld(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Director::get().step(1.0 / 60);
    }

    // A node carrying a box body, in the groups and masks the fishing table uses by default.
    NodePtr boxNode(const std::string& name, Vec2 at, Size size, int group, const NodePtr& parent = nullptr) {
        auto node = Node::create();
        node->setName(name);
        node->setPosition(at);
        auto body = PhysicsBody::createBox(size);
        body->setGroup(group);
        body->setCategoryBitmask(1);
        body->setContactTestBitmask(1);
        body->setCollisionBitmask(0);
        node->setPhysicsBody(body);
        (parent ? parent : NodePtr(scene))->addChild(node);
        return node;
    }

    engine::ScenePtr scene;
    std::vector<std::pair<std::string, std::string>> reports;
    std::function<void(const PhysicsContact&)> onReport;
};

using Reports = std::vector<std::pair<std::string, std::string>>;

// --- filters

struct FilterCase {
    const char* name;
    int groupA;
    std::uint32_t categoryA, testA;
    int groupB;
    std::uint32_t categoryB, testB;
    bool reported;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactFilter : public ContactWorld, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ContactFilter, DecidesWhetherAnOverlapIsReported) {
    const FilterCase& c = GetParam();
    auto a = boxNode("a", {100, 100}, {40, 40}, c.groupA);
    auto b = boxNode("b", {110, 110}, {40, 40}, c.groupB);
    a->physicsBody()->setCategoryBitmask(c.categoryA);
    a->physicsBody()->setContactTestBitmask(c.testA);
    b->physicsBody()->setCategoryBitmask(c.categoryB);
    b->physicsBody()->setContactTestBitmask(c.testB);
    step(3);
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ContactFilter,
    ::testing::Values(FilterCase{"FishAndBullet", -1001, 1, 1, -1002, 1, 1, true},
                      FilterCase{"TwoFish", -1001, 1, 1, -1001, 1, 1, false},
                      FilterCase{"TwoBullets", -1002, 1, 1, -1002, 1, 1, false},
                      FilterCase{"NoGroups", 0, 1, 1, 0, 1, 1, true},
                      FilterCase{"OnlyOneSideTests", -1, 1, 1, -2, 1, 0, false},
                      FilterCase{"CategoriesMissEachOther", -1, 2, 1, -2, 2, 1, false},
                      FilterCase{"CrossedMasks", -1, 2, 1, -2, 1, 2, true},
                      FilterCase{"DefaultTestMaskIsNothing", -1, 0xFFFFFFFF, 0, -2, 0xFFFFFFFF, 0, false}),
    casenames::ByName());

// --- when reports come

TEST_F(ContactWorld, ReportsEachOverlapStartOnceInCreationOrder) {
    auto fish = boxNode("fish", {300, 300}, {80, 40}, -1001);
    auto bullet = boxNode("bullet", {100, 300}, {20, 20}, -1002);
    step();
    EXPECT_TRUE(reports.empty());

    bullet->setPosition({270, 300});  // overlapping from now on
    step(5);
    EXPECT_EQ(reports, (Reports{{"fish", "bullet"}}));

    bullet->setPosition({500, 300});  // apart
    step(2);
    bullet->setPosition({330, 310});  // and back: a new overlap
    step(2);
    EXPECT_EQ(reports, (Reports{{"fish", "bullet"}, {"fish", "bullet"}}));
}

TEST_F(ContactWorld, OrdersTheReportsOfOneStepByTheBodiesCreation) {
    auto bullet = boxNode("bullet", {300, 300}, {20, 20}, -1002);
    auto fishB = boxNode("fishB", {310, 300}, {40, 40}, -1001);
    auto fishA = boxNode("fishA", {290, 300}, {40, 40}, -1001);
    auto other = boxNode("other", {600, 300}, {20, 20}, -1002);
    auto fishC = boxNode("fishC", {600, 310}, {40, 40}, -1001);
    step();
    EXPECT_EQ(reports, (Reports{{"bullet", "fishB"}, {"bullet", "fishA"}, {"other", "fishC"}}));
}

TEST_F(ContactWorld, ADisabledBodyMeetsNothingAndMeetsAgainWhenEnabled) {
    auto fish = boxNode("fish", {300, 300}, {80, 40}, -1001);
    auto bullet = boxNode("bullet", {600, 300}, {20, 20}, -1002);
    step();
    fish->physicsBody()->setEnabled(false);
    bullet->setPosition({300, 300});
    step(3);
    EXPECT_TRUE(reports.empty());

    fish->physicsBody()->setEnabled(true);  // still overlapping: a new pair
    step(2);
    EXPECT_EQ(reports.size(), 1u);

    // Switched off and on while overlapping, the pair starts again.
    fish->physicsBody()->setEnabled(false);
    step();
    fish->physicsBody()->setEnabled(true);
    step();
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ContactWorld, ALostNodeIsNeverReported) {
    auto bullet = boxNode("bullet", {300, 300}, {20, 20}, -1002);
    auto fishA = boxNode("fishA", {295, 300}, {40, 40}, -1001);
    auto fishB = boxNode("fishB", {305, 300}, {40, 40}, -1001);
    // The first report frees the bullet: its second contact of the step is gone with it.
    onReport = [&](const PhysicsContact& c) { c.nodeA->removeFromParent(); };
    bullet.reset();
    step();
    EXPECT_EQ(reports, (Reports{{"bullet", "fishA"}}));

    // A node taken off the scene takes its body out of the world; put back, it meets again.
    auto fishNode = fishA;
    fishNode->removeFromParent();
    EXPECT_EQ(world().bodyCount(), 1u);
    onReport = nullptr;
    auto late = boxNode("late", {300, 300}, {20, 20}, -1002);
    step();
    EXPECT_EQ(reports.back(), (std::pair<std::string, std::string>{"fishB", "late"}));
    scene->addChild(fishNode);
    step();
    EXPECT_EQ(reports.back(), (std::pair<std::string, std::string>{"fishA", "late"}));
}

TEST_F(ContactWorld, TheListenerLivesWithItsOwner) {
    auto holder = Node::create();
    scene->addChild(holder);
    int heard = 0;
    world().addContactBeginListener(holder, [&](const PhysicsContact&) { return ++heard, true; });
    auto a = boxNode("a", {100, 100}, {40, 40}, -1);
    auto b = boxNode("b", {110, 100}, {40, 40}, -2);
    step();
    EXPECT_EQ(heard, 1);
    holder->removeFromParent();
    holder.reset();
    b->setPosition({500, 100});
    step();
    b->setPosition({110, 100});
    step();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(reports.size(), 2u);  // the scene's own listener goes on
}

// --- where bodies are

TEST_F(ContactWorld, APolygonUnderAYMirroredParentMeetsAtTheMirroredPlace) {
    // The fish layer of the upper chairs: 1136 x 640 anchored at its centre, at the screen's centre,
    // turned upside down.
    auto layer = Node::create();
    layer->setContentSize({1136, 640});
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition({568, 320});
    layer->setScaleY(-1);
    scene->addChild(layer);
    auto fish = Node::create();
    fish->setName("fish");
    fish->setPosition({200, 100});  // on screen at (200, 540)
    // A triangle pointing up in the fish's space (clockwise, as the kinds' tables give it).
    auto body = PhysicsBody::createPolygon({{0, 60}, {30, -20}, {-30, -20}});
    body->setGroup(-1001);
    body->setCategoryBitmask(1);
    body->setContactTestBitmask(1);
    fish->setPhysicsBody(body);
    layer->addChild(fish);

    auto probe = boxNode("probe", {200, 100}, {10, 10}, -1002);  // where the fish would be unmirrored
    step();
    EXPECT_TRUE(reports.empty());
    probe->setPosition({200, 490});  // the tip: 60 above the fish in its space, so 60 below on screen
    step();
    EXPECT_EQ(reports, (Reports{{"fish", "probe"}}));
    const auto& points = body->worldPoints();
    ASSERT_EQ(points.size(), 3u);
    float lowest = 1e9f;
    for (const Vec2& p : points)
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(lowest, 480, 1e-3);
}

TEST_F(ContactWorld, BodiesFollowTurningAndScaledParents) {
    auto group = Node::create();
    group->setPosition({568, 320});
    scene->addChild(group);
    auto fish = boxNode("fish", {200, 0}, {40, 20}, -1001, group);  // at (768, 320) unturned
    auto probe = boxNode("probe", {568, 120}, {10, 10}, -1002);
    step();
    EXPECT_TRUE(reports.empty());
    group->setRotation(90);  // clockwise: the fish goes below the centre
    step();
    EXPECT_EQ(reports.size(), 1u);

    // Scaled up, the box reaches a probe it did not touch before.
    group->setRotation(0);
    probe->setPosition({768, 365});
    step();
    EXPECT_EQ(reports.size(), 1u);
    fish->setScale(5);  // 200 x 100 around (768, 320)
    step();
    EXPECT_EQ(reports.size(), 2u);

    // Flattened, it meets nothing.
    fish->setScale(0);
    step();
    probe->setPosition({768, 320});
    step();
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ContactWorld, OnlyTheRunningScenesWorldSteps) {
    auto plain = Scene::create();
    EXPECT_EQ(plain->physicsWorld(), nullptr);
    auto a = boxNode("a", {100, 100}, {40, 40}, -1);
    auto b = boxNode("b", {110, 100}, {40, 40}, -2);
    world().setGravity({0, 0});
    EXPECT_EQ(world().gravity(), (Vec2{0, 0}));
    // Bodies stay where their nodes put them, whatever the gravity.
    world().setGravity({0, -980});
    step(10);
    EXPECT_EQ(a->position(), (Vec2{100, 100}));
    EXPECT_EQ(reports.size(), 1u);

    // A body's node on a scene without a world takes part in nothing.
    auto c = Node::create();
    c->setPhysicsBody(PhysicsBody::createBox({10, 10}));
    plain->addChild(c);
    EXPECT_EQ(world().bodyCount(), 2u);

    // One body, one node.
    auto d = Node::create();
    d->setPhysicsBody(a->physicsBody());
    EXPECT_EQ(d->physicsBody(), nullptr);
}

}  // namespace
