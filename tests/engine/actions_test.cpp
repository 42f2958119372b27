/*
 * Steps the director by chosen frame lengths and checks what actions have done to a node after
 * each step. One table checks that each kind of action ends exactly on its target although the
 * last frame overshoots, and a second checks positions halfway. The remaining tests cover timing
 * across frame borders, such as leftover time handed on in a sequence and several rounds in one
 * long frame. They also cover what happens to actions when they are stopped or their node leaves
 * the scene. A node's actions advance only while it is in the running scene, so most tests add the
 * node first.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/SplineActions.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// The action is made by a function so that it is built inside the test, after the fixture has
// reset the director, and not while the table is being registered. The check receives the node
// once the action has ended.
struct EndStateCase {
    const char* name;
    std::function<ActionPtr()> make;
    std::function<void(const Node&)> check;
};

void PrintTo(const EndStateCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionEndState : public EngineTest, public ::testing::WithParamInterface<EndStateCase> {};

// Frames of 0.07 s never land on the 1 s boundary, so the last step overshoots it.
TEST_P(ActionEndState, EndsExactlyAtItsTargetWhateverTheFrames) {
    // Every case starts at (10, 20), so relative actions add to that: MoveBy (5, -5) has to end at
    // (15, 15).
    auto node = Node::create();
    node->setPosition({10, 20});
    scene->addChild(node);
    node->runAction(GetParam().make());
    // 14 frames reach 0.98 s and the next one reaches 1.05 s. Every action in the table must
    // therefore last 1 s in all, or one of the two counts fails.
    stepFrames(14, 0.07);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "still running at 0.98 s";
    director().step(0.07);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    GetParam().check(*node);
}

// Builds the position check for a table row. It is undefined again after the table so that the
// short name does not leak into the rest of the file.
#define POS(X, Y) [](const Node& n) { EXPECT_EQ(n.position(), Vec2(X, Y)); }

// Apart from the position, nodes start with their defaults: scale 1, rotation 0, white and opaque.
// RotateTo 270 ends at -90 because a quarter turn back is shorter than three quarters forward,
// while RotateBy keeps the full 720.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ActionEndState,
    ::testing::Values(EndStateCase{"MoveTo",
                                   [] {
                                       return MoveTo::create(1, {100.3f, 50.7f});
                                   },
                                   POS(100.3f, 50.7f)},
                      EndStateCase{"MoveBy",
                                   [] {
                                       return MoveBy::create(1, {5, -5});
                                   },
                                   POS(15, 15)},
                      EndStateCase{"BezierBy",
                                   [] {
                                       // The last point is the end, taken from the start: (10, 20)
                                       // plus (20, 0) gives (30, 20). In the BezierTo row below it
                                       // is an absolute position.
                                       return BezierBy::create(1, {{0, 10}, {10, 10}, {20, 0}});
                                   },
                                   POS(30, 20)},
                      EndStateCase{"BezierTo",
                                   [] {
                                       return BezierTo::create(1, {{0, 10}, {10, 10}, {-7, 3}});
                                   },
                                   POS(-7, 3)},
                      EndStateCase{"JumpBy",
                                   [] {
                                       // The height and the number of hops only shape the way.
                                       // Each hop comes back down, so the end is just the start
                                       // plus (30, 0).
                                       return JumpBy::create(1, {30, 0}, 20, 3);
                                   },
                                   POS(40, 20)},
                      EndStateCase{"JumpTo",
                                   [] {
                                       return JumpTo::create(1, {1, 2}, 20, 2);
                                   },
                                   POS(1, 2)},
                      EndStateCase{"CatmullRomBy",
                                   [] {
                                       return CatmullRomBy::create(1, {{0, 0}, {10, 10}, {20, 0}});
                                   },
                                   POS(30, 20)},
                      EndStateCase{"CardinalSplineTo",
                                   [] {
                                       return CardinalSplineTo::create(1, {{0, 0}, {9, 9}, {5, 5}}, 1);
                                   },
                                   POS(5, 5)},
                      EndStateCase{"Place in a sequence",
                                   [] {
                                       return Sequence::create(DelayTime::create(1), Place::create({3, 4}));
                                   },
                                   POS(3, 4)},
                      EndStateCase{"ScaleTo", [] { return ScaleTo::create(1, 2, 0.3f); },
                                   [](const Node& n) {
                                       EXPECT_EQ(n.scaleX(), 2);
                                       EXPECT_EQ(n.scaleY(), 0.3f);
                                   }},
                      EndStateCase{"ScaleBy", [] { return ScaleBy::create(1, 3); },
                                   [](const Node& n) { EXPECT_EQ(n.scaleX(), 3); }},
                      EndStateCase{"RotateBy is not normalised", [] { return RotateBy::create(1, 720); },
                                   [](const Node& n) { EXPECT_EQ(n.rotation(), 720); }},
                      EndStateCase{"RotateTo turns the shorter way", [] { return RotateTo::create(1, 270); },
                                   [](const Node& n) { EXPECT_EQ(n.rotation(), -90); }},
                      EndStateCase{"FadeOut", [] { return FadeOut::create(1); },
                                   [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
                      EndStateCase{"FadeTo", [] { return FadeTo::create(1, 100); },
                                   [](const Node& n) { EXPECT_EQ(n.opacity(), 100); }},
                      EndStateCase{"TintTo",
                                   [] {
                                       return TintTo::create(1, Color3B{255, 0, 7});
                                   },
                                   [](const Node& n) {
                                       EXPECT_EQ(n.color(), (Color3B{255, 0, 7}));
                                   }},
                      EndStateCase{"TintBy clamps", [] { return TintBy::create(1, -55, -300, 0); },
                                   [](const Node& n) {
                                       // From white, red goes 255 - 55 = 200, green would be 255 -
                                       // 300 = -45 and stops at 0, and blue stays 255.
                                       EXPECT_EQ(n.color(), (Color3B{200, 0, 255}));
                                   }},
                      EndStateCase{"Blink restores visibility", [] { return Blink::create(1, 3); },
                                   [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
                      EndStateCase{"Hide after a delay",
                                   [] {
                                       // The node hides at 0.99 s, inside the last frame. The
                                       // short delay after it brings the sequence to the full
                                       // second that the test expects.
                                       return Sequence::create(DelayTime::create(0.99), Hide::create(),
                                                               DelayTime::create(0.01));
                                   },
                                   [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
                      EndStateCase{
                          "Spawn lasts as long as its longest member",
                          [] {
                              // The move is over at 0.3 s, but the spawn goes on until the turn
                              // ends at 1 s. The move must not run on past its own end while it
                              // waits.
                              return Spawn::create(MoveBy::create(0.3, {1, 1}), RotateBy::create(1, 45));
                          },
                          [](const Node& n) {
                              EXPECT_EQ(n.position(), Vec2(11, 21));
                              EXPECT_EQ(n.rotation(), 45);
                          }},
                      EndStateCase{"Repeat",
                                   [] {
                                       // Four rounds of 0.25 s make up the second, and each adds 1
                                       // to x: 10 + 4 = 14.
                                       return Repeat::create(MoveBy::create(0.25, {1, 0}), 4);
                                   },
                                   POS(14, 20)},
                      EndStateCase{"Ease wraps end exactly",
                                   [] {
                                       // An elastic ease swings past its target on the way, so
                                       // this checks that it still settles exactly on it.
                                       return EaseElasticOut::create(MoveTo::create(1, {7, 7}));
                                   },
                                   POS(7, 7)},
                      EndStateCase{"Speed",
                                   [] {
                                       // A 2 s move at double speed takes 1 s.
                                       return Speed::create(MoveTo::create(2, {0, 0}), 2);
                                   },
                                   POS(0, 0)}),
    [](const ::testing::TestParamInfo<EndStateCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in a test name, so the
            // spaces in the case names are replaced. The cast is needed because isalnum is
            // undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

#undef POS

}  // namespace

// Each action takes one step of 0.5 s from the origin. The end state table can't catch a wrong
// path or ease curve, since it looks only at the end.
TEST_F(EngineTest, IntervalActionsPassThroughTheirMidPoints) {
    auto node = Node::create();
    scene->addChild(node);
    struct Case {
        const char* name;
        ActionPtr action;
        Vec2 expected;
    };
    // At the middle a cubic Bezier weighs its four points 1, 3, 3 and 1 over 8: x is (0 + 240 +
    // 80) / 8 = 40 and y is (240 + 240 + 0) / 8 = 60. The quadratic ease gives 0.5 x 0.5 = 0.25 of
    // the way, so 25. At double speed 0.5 s covers 1 s of a 2 s move, so 50.
    const Case cases[] = {
        {"MoveTo", MoveTo::create(1, {100, 50}), {50, 25}},
        {"BezierBy", BezierBy::create(1, {{0, 80}, {80, 80}, {80, 0}}), {40, 60}},
        {"JumpBy one hop peaks at its height", JumpBy::create(1, {40, 0}, 30, 1), {20, 30}},
        {"CatmullRomBy passes its middle point",
         CatmullRomBy::create(1, {{0, 0}, {10, 10}, {20, 0}}),
         {10, 10}},
        {"eased quad-in", EaseQuadraticActionIn::create(MoveTo::create(1, {100, 0})), {25, 0}},
        {"Speed doubles", Speed::create(MoveTo::create(2, {100, 0}), 2), {50, 0}},
    };
    for (const Case& c : cases) {
        // The previous action is only half done, so it has to be stopped or it would go on moving
        // the node along with the next one.
        node->stopAllActions();
        node->setPosition({0, 0});
        node->runAction(c.action);
        director().step(0.5);
        EXPECT_NEAR(node->positionX(), c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(node->positionY(), c.expected.y, 1e-3) << c.name;
    }
}

// 30 turns of 1.1 s take 33 s, which is 1980 frames. After 1979 the call must not have happened,
// and the next frame must make it. Losing the leftover time at the end of each turn would push the
// call later.
TEST_F(EngineTest, ThirtyRotationsThenACallLandOnThirtyThreeSecondsAtSixtyFramesASecond) {
    auto node = Node::create();
    scene->addChild(node);
    double calledAt = -1;
    node->runAction(Sequence::create(Repeat::create(RotateBy::create(1.1, 360), 30),
                                     CallFunc::create([&] { calledAt = director().totalTime(); })));
    stepFrames(1979, 1.0 / 60);
    EXPECT_LT(calledAt, 0);
    director().step(1.0 / 60);
    EXPECT_NEAR(calledAt, 33.0, 1e-9);
    // The full turns add up to exactly 10800 degrees, with no rounding drift and no wrap at 360.
    EXPECT_EQ(node->rotation(), 30 * 360);
}

TEST_F(EngineTest, ASequenceHandsLeftoverTimeOnAndCallsAtTheExactMoment) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<Vec2> seenAtCall;
    node->runAction(Sequence::create(MoveBy::create(0.3, {10, 0}),
                                     CallFunc::create([&] { seenAtCall.push_back(node->position()); }),
                                     MoveBy::create(0.3, {0, 10})));
    director().step(0.25);
    EXPECT_TRUE(seenAtCall.empty());
    director().step(0.25);  // 0.5 s: the first move ended 0.2 s ago
    ASSERT_EQ(seenAtCall.size(), 1u);
    // The frame ends with the second move already under way, but the callback saw the node exactly
    // where the first move ended.
    EXPECT_EQ(seenAtCall[0], Vec2(10, 0));
    // Of the 0.5 s, the first move used 0.3 s. The remaining 0.2 s goes to the second: 10 x 0.2 /
    // 0.3, about 6.67.
    EXPECT_NEAR(node->positionY(), 10 * 0.2 / 0.3, 1e-4);
    director().step(0.25);
    EXPECT_EQ(node->position(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The delay ends exactly with the first step, and its callback starts the move. That step must not
// move the node; the next one of 0.5 s brings it halfway, to 50.
TEST_F(EngineTest, AnActionStartedDuringAFrameIsFirstSteppedInTheNext) {
    auto mover = Node::create();
    auto trigger = Node::create();
    scene->addChild(mover);
    scene->addChild(trigger);
    trigger->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([&] {
                                            mover->runAction(MoveTo::create(1, {100, 0}));
                                        })));
    director().step(0.5);
    EXPECT_EQ(mover->positionX(), 0);
    director().step(0.5);
    EXPECT_FLOAT_EQ(mover->positionX(), 50);
}

// After 0.7 s the finite action has done two rounds of 0.3 s and is 0.1 s into the third, so x is
// 2 + 1/3. The endless one has fired at 0.25 and 0.5 s. At 1.4 s the finite action has stopped at
// three rounds and the endless one has fired five times.
TEST_F(EngineTest, RepeatAndRepeatForeverCountRoundsAcrossLongFrames) {
    auto node = Node::create();
    scene->addChild(node);
    int finite = 0, forever = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.3, {1, 0}), CallFunc::create([&] { ++finite; })), 3));
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25), CallFunc::create([&] { ++forever; }))));
    director().step(0.7);
    EXPECT_EQ(finite, 2);
    EXPECT_NEAR(node->positionX(), 2 + 0.1 / 0.3, 1e-4);
    EXPECT_EQ(forever, 2);
    director().step(0.7);
    EXPECT_EQ(finite, 3);
    EXPECT_EQ(node->positionX(), 3);
    EXPECT_EQ(forever, 5);
    // Only the endless action is left.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Two moves run on one node at the same time. If each set the position from its own start point
// alone, it would wipe out what the other had added.
TEST_F(EngineTest, MoveByKeepsMovesMadeByOthers) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(MoveBy::create(1, {0, 10}));
    director().step(0.5);
    director().step(0.5);
    EXPECT_EQ(node->position(), Vec2(10, 10));
}

TEST_F(EngineTest, TagsFindAndStopActionsAndStoppedBlinkRestoresVisibility) {
    auto node = Node::create();
    scene->addChild(node);
    auto blink = Blink::create(1, 2);
    blink->setTag(3001);
    node->runAction(blink);
    // runAction returns the action, so the tag can be set on it here.
    node->runAction(MoveBy::create(1, {1, 0}))->setTag(5);
    EXPECT_EQ(node->getActionByTag(3001), blink);
    // Two blinks in 1 s make slices of 0.5 s, and 0.1 s lies in the first half of the first slice.
    director().step(0.1);  // first half of a slice: hidden
    EXPECT_FALSE(node->isVisible());
    // Stopped while the node is hidden: without the restore it would stay invisible for good.
    node->stopActionByTag(3001);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getActionByTag(3001), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Time passes only while the node is in the scene: the 0.5 s before the first entry and the 0.25 s
// after the removal do not count. The two halves spent in the scene complete the 1 s move.
TEST_F(EngineTest, ActionsWaitOffSceneAndStartPausedUntilEnter) {
    auto node = Node::create();
    node->runAction(MoveTo::create(1, {100, 0}));
    director().step(0.5);
    EXPECT_EQ(node->positionX(), 0);
    scene->addChild(node);
    director().step(0.5);
    EXPECT_FLOAT_EQ(node->positionX(), 50);
    // Passing false keeps the node's actions, so the move can continue from 50 when the node comes
    // back.
    node->removeFromParent(false);
    director().step(0.25);
    EXPECT_FLOAT_EQ(node->positionX(), 50);
    scene->addChild(node);
    director().step(0.5);
    EXPECT_EQ(node->positionX(), 100);
}

// The node removes itself at 0.1 s within a step of 0.2 s. The time left over must not reach the
// call behind it. The inner block drops the test's own pointer, so the test does not keep the
// removed node alive.
TEST_F(EngineTest, RemoveSelfInASequenceEndsItsNodesActions) {
    bool after = false;
    {
        auto node = Node::create();
        scene->addChild(node);
        node->runAction(Sequence::create(DelayTime::create(0.1), RemoveSelf::create(),
                                         CallFunc::create([&] { after = true; })));
    }
    director().step(0.2);
    EXPECT_EQ(scene->childrenCount(), 0u);
    EXPECT_FALSE(after);
    EXPECT_EQ(director().actionManager().totalActions(), 0u);
}

TEST_F(EngineTest, ANodeRemovedWhileItsActionsArePendingIsReleasedCleanly) {
    std::weak_ptr<Node> watch;
    int calls = 0;
    {
        auto withCleanup = Node::create();
        auto withoutCleanup = Node::create();
        scene->addChild(withCleanup);
        scene->addChild(withoutCleanup);
        // Watches the node removed without cleanup. That is the harder case, because its actions
        // are not cleared at removal.
        watch = withoutCleanup;
        for (const NodePtr& n : {withCleanup, withoutCleanup}) {
            // The callback holds the node weakly. A strong pointer would let the pending action
            // keep its own node alive, and the watch could never expire.
            std::weak_ptr<Node> self = n;
            n->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([self, &calls] {
                                              if (auto alive = self.lock()) ++calls;
                                          })));
        }
        director().step(0.1);  // drawn once: the draw order holds them too
        withCleanup->removeFromParent();
        withoutCleanup->removeFromParent(false);
    }
    // The test's own pointers went with the block above, so this holds only if nothing in the
    // engine still owns the node.
    EXPECT_TRUE(watch.expired());
    // 1.5 s is well past the 0.5 s delay, so a call that was still pending would have shown up by
    // now.
    stepFrames(3, 0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director().actionManager().totalActions(), 0u);
}

TEST_F(EngineTest, ACallbackStoppingEverythingMidFrameIsSafe) {
    auto node = Node::create();
    scene->addChild(node);
    int later = 0;
    // Clears the node's action list while the frame is still working through it. The second
    // action, due in the same frame, must then not run.
    node->runAction(CallFunc::create([&] { node->stopAllActions(); }));
    node->runAction(CallFunc::create([&] { ++later; }));
    director().step(0.1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

namespace {

// A minimal target for Animate, which records the name of every frame it is told to show. Writing
// to `frame` directly sets a picture without recording it.
class FrameNode : public Node, public FrameDisplay {
public:
    SpriteFramePtr displayFrame() const override { return frame; }
    void setDisplayFrame(SpriteFramePtr f) override {
        frame = std::move(f);
        // Reads the name from the member because f has been moved from. A null frame is recorded
        // as an empty name.
        shown.push_back(frame ? frame->name : "");
    }
    SpriteFramePtr frame;
    std::vector<std::string> shown;
};

// The frame has a name but no picture, which is enough here because the test compares names only.
SpriteFramePtr namedFrame(const std::string& name) {
    auto f = std::make_shared<SpriteFrame>();
    f->name = name;
    return f;
}

}  // namespace

TEST_F(EngineTest, AnimateShowsEachFrameForItsDelayLoopsAndRestoresTheOriginal) {
    auto node = std::make_shared<FrameNode>();
    // Set on the member, not through setDisplayFrame, so "idle" appears in the record only when
    // the animation restores it at the end.
    node->frame = namedFrame("idle");
    scene->addChild(node);
    // Three frames of 0.1 s played twice last 0.6 s.
    auto animation = Animation::create({namedFrame("a"), namedFrame("b"), namedFrame("c")}, 0.1, 2);
    animation->setRestoreOriginalFrame(true);
    node->runAction(Animate::create(animation));
    // Seven steps go on to 0.7 s, past the end, so the last frame has had its time and the
    // restored one is shown after it.
    stepFrames(7, 0.1);
    EXPECT_EQ(node->shown, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "idle"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(animation->duration(), 0.6, 1e-12);
}
