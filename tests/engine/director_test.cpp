/*
 * Drives the Director frame by frame through scene changes and checks the order of the scenes'
 * lifecycle callbacks. The fixture hooks an old and a new scene so that each callback appends
 * "name:event" to one shared list, and installs a NullRenderer whose last frame and quad can be
 * read back. A replacement is only requested at first; calls to step() carry it out, so each test
 * interleaves requests, steps and checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/InstantActions.h"
#include "engine/render/NullRenderer.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class SceneSwitch : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto renderer = std::make_unique<NullRenderer>();
        // The director takes ownership of the renderer below, so this pointer is only for looking
        // and must not be deleted.
        null = renderer.get();
        director().setRenderer(std::move(renderer));
        scene->setName("old");
        hook(scene);
        next = Scene::create();
        next->setName("new");
        hook(next);
    }
    void hook(const NodePtr& n) {
        // The callbacks hold a copy of the name, so it must be set before hook() is called; a
        // later rename would not show in the events.
        std::string name = n->name();
        n->setOnEnterCallback([this, name] { events.push_back(name + ":enter"); });
        n->setOnEnterTransitionDidFinishCallback([this, name] { events.push_back(name + ":shown"); });
        n->setOnExitTransitionDidStartCallback([this, name] { events.push_back(name + ":leaving"); });
        n->setOnExitCallback([this, name] { events.push_back(name + ":exit"); });
        n->setOnCleanupCallback([this, name] { events.push_back(name + ":cleanup"); });
    }
    using Events = std::vector<std::string>;
    NullRenderer* null = nullptr;
    ScenePtr next;
    Events events;
};

}  // namespace

TEST_F(SceneSwitch, ReplaceTakesEffectInTheNextFrameAfterTheUpdate) {
    bool sawOldDuringUpdate = false;
    // Runs inside the update of the coming step and must still see the old scene, which proves
    // that the swap comes after the update.
    director().scheduler().schedule([&](double) { sawOldDuringUpdate = director().runningScene() == scene; },
                                    0);
    director().replaceScene(next);
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_TRUE(events.empty());
    director().step(0.1);
    EXPECT_TRUE(sawOldDuringUpdate);
    EXPECT_EQ(director().runningScene(), next);
    // Without a fade the old scene is fully cleaned up before the new one enters.
    EXPECT_EQ(events, (Events{"old:leaving", "old:exit", "old:cleanup", "new:enter", "new:shown"}));
    EXPECT_EQ(null->lastFrame().frames, 1u);
}

TEST_F(SceneSwitch, AFadeGoesThroughBlackWithInputOffAndFinishesBothScenesAtTheEnd) {
    auto late = Node::create();
    bool lateShown = false;
    late->setOnEnterTransitionDidFinishCallback([&] { lateShown = true; });

    director().replaceScene(next, 1.0);
    // This step's 0.1 s does not count towards the fade. Otherwise the next 0.25 s would give a
    // veil well above 128.
    director().step(0.1);  // the fade starts
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(director().acceptsInput());
    EXPECT_EQ(events, (Events{"old:leaving", "new:enter"}));
    next->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_FALSE(lateShown) << "shown only when the fade ends";

    struct Frame {
        double dt;
        std::uint8_t veil;
    };
    // Each half of the fade lasts 0.5 s. After 0.25 s the veil is 0.25 / 0.5 * 255 = 127.5, at 0.5
    // s it is full, and at 0.75 s it is half again. The tolerance of 1 covers rounding.
    for (Frame f : {Frame{0.25, 128}, Frame{0.25, 255}, Frame{0.25, 128}}) {
        director().step(f.dt);
        EXPECT_NEAR(null->lastQuad().color.a, f.veil, 1);
        EXPECT_EQ(null->lastQuad().color.rgb(), Color3B::black());
    }
    // Emptied so that the check below sees only what the final step adds.
    events.clear();
    director().step(0.25);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(director().acceptsInput());
    EXPECT_EQ(events, (Events{"old:exit", "old:cleanup", "new:shown"}));
    EXPECT_TRUE(lateShown);
}

TEST_F(SceneSwitch, AReplaceDuringAFadeWaitsForItsEndAndTheLastOneWins) {
    auto third = Scene::create();
    auto fourth = Scene::create();
    director().replaceScene(next, 0.5);
    director().step(0.1);
    director().replaceScene(third);
    director().replaceScene(fourth);
    // The fade of 0.5 s needs two of these steps. The first reaches its middle with next still
    // running; the second ends it and brings in the waiting scene within the same step.
    director().step(0.25);
    EXPECT_EQ(director().runningScene(), next);
    director().step(0.25);
    EXPECT_EQ(director().runningScene(), fourth);
    EXPECT_FALSE(third->isRunning());
}

TEST_F(SceneSwitch, ResetForTestsExitsAndCleansTheRunningScene) {
    auto node = Node::create();
    scene->addChild(node);
    // No step follows, so the action is still pending when the reset has to drop it.
    node->runAction(CallFunc::create([] {}));
    Director::resetForTests();
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(events, (Events{"old:leaving", "old:exit", "old:cleanup"}));
    EXPECT_EQ(director().actionManager().totalActions(), 0u);
    EXPECT_EQ(director().totalTime(), 0);
}

TEST_F(EngineTest, ScenesAreDesignSizedAndMayCarryAPhysicsWorld) {
    EXPECT_EQ(scene->contentSize(), Size(1136, 640));
    EXPECT_EQ(scene->anchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(scene->physicsWorld());
    EXPECT_TRUE(Scene::createWithPhysics()->physicsWorld());
    EXPECT_EQ(director().winSize(), Size(1136, 640));
}
