/*
 * Checks a layout's timeline three ways: the node values shown at one frame, the easing curves by
 * themselves, and playback as engine frames pass. The frame cases and the play tests load the same
 * layout, Anim.Tracks, and read its named nodes. In the play tests the timeline runs as an action
 * of its root in a scene, and its two callbacks write to one shared list, so the order of events
 * and ends can be compared. Such a test starts a range, lets frames pass, then reads the current
 * frame, the x of Linear and that list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/core/Node.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"
#include "support/CaseNames.h"

namespace layout {
namespace {

using testing::LayoutTest;

// The fixture: Linear/QuadIn/QuadOut/Curve/SineIn move x 0 -> 100 over frames 0..10 (Linear also y 0 -> 50),
// Step's alpha holds 0 until 10, Late's keys start at frame 5 and end at 15, events at 3 (two tracks) and 10.
struct FrameCase {
    // Printed as the case's label and attached to its failed value checks.
    const char* what;
    int frame;
    const char* node;
    // NaN leaves a value unchecked; 0 could not serve as the mark, since "linear start" expects
    // exactly 0.
    float x = NAN, y = NAN;  // position, when given
    // -1 means unchecked, as 0 is an opacity that "tween off holds the key" expects.
    int alpha = -1;
    // 1 expects shown, 0 expects hidden and -1 checks nothing, a third state that a bool could not
    // hold.
    int visible = -1;
    float scaleX = NAN, scaleY = NAN;
    // Late goes from red 255, blue 0 to red 0, blue 255, so these two channels show both a falling
    // and a rising value.
    int red = -1, blue = -1;
    float skewX = NAN;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as FrameCase; otherwise the raw bytes would be printed.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.what;
}

// LayoutTest is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class TimelineFrames : public LayoutTest, public ::testing::WithParamInterface<FrameCase> {};

// The root is not added to a scene here and no frame passes, so the values must be on the node as
// soon as gotoFrameAndPause returns.
TEST_P(TimelineFrames, ShowTheValuesOfTheFrame) {
    const FrameCase& c = GetParam();
    Created made = create("Anim.Tracks");
    made.animation->gotoFrameAndPause(c.frame);
    engine::NodePtr node = made.root->getChildByName(c.node);
    // Stops the case on an unknown node name, because each check below dereferences the node.
    ASSERT_TRUE(node);
    if (!std::isnan(c.x)) {
        // The margin takes in expected values rounded to two decimals, such as 29.29 for 100 * (1
        // - cos(45°)).
        EXPECT_NEAR(node->positionX(), c.x, 0.05) << c.what;
    }
    if (!std::isnan(c.y)) {
        EXPECT_NEAR(node->positionY(), c.y, 0.05) << c.what;
    }
    if (c.alpha >= 0) {
        EXPECT_EQ(node->opacity(), c.alpha) << c.what;
    }
    if (c.visible >= 0) {
        EXPECT_EQ(node->isVisible(), c.visible == 1) << c.what;
    }
    if (!std::isnan(c.scaleX)) {
        EXPECT_NEAR(node->scaleX(), c.scaleX, 1e-4) << c.what;
    }
    if (!std::isnan(c.scaleY)) {
        EXPECT_NEAR(node->scaleY(), c.scaleY, 1e-4) << c.what;
    }
    // Colors are compared exactly, so rounding counts: halfway between 0 and 255 is 127.5, and
    // both channels must give 128.
    if (c.red >= 0) {
        EXPECT_EQ(node->color().r, c.red) << c.what;
    }
    if (c.blue >= 0) {
        EXPECT_EQ(node->color().b, c.blue) << c.what;
    }
    if (!std::isnan(c.skewX)) {
        EXPECT_NEAR(node->rotationSkewX(), c.skewX, 1e-4) << c.what;
    }
}

// Expected values follow from the keys. QuadIn at frame 2 is 0.2 of the way, so x is 100 * 0.2² =
// 4, while QuadOut gives 100 * (1 - 0.8²) = 36. Late at frame 10 is halfway between its keys at 5
// and 15, so scaleX 2 to 3 gives 2.5, scaleY 2 to 4 gives 3 and the skew 10 to 30 gives 20.
INSTANTIATE_TEST_SUITE_P(
    Fixture, TimelineFrames,
    ::testing::Values(
        FrameCase{"linear start", 0, "Linear", 0, 0}, FrameCase{"linear middle", 5, "Linear", 50, 25},
        FrameCase{"linear after the last key", 17, "Linear", 100, 50},
        FrameCase{"quad in at 0.2", 2, "QuadIn", 4}, FrameCase{"quad in at 0.5", 5, "QuadIn", 25},
        FrameCase{"quad out at 0.2", 2, "QuadOut", 36}, FrameCase{"quad out at 0.5", 5, "QuadOut", 75},
        FrameCase{"custom curve at 0.2", 2, "Curve", 10.4f},
        FrameCase{"custom curve at 0.8", 8, "Curve", 89.6f}, FrameCase{"sine in at 0.5", 5, "SineIn", 29.29f},
        FrameCase{"tween off holds the key", 9, "Step", NAN, NAN, 0},
        FrameCase{"tween off jumps at the next key", 10, "Step", NAN, NAN, 255},
        FrameCase{"before the first key: its value, not the layout's", 0, "Late", 7, 7, -1, 0, 2, 2, 255, 0,
                  10},
        FrameCase{"switched key holds until the next", 7, "Late", NAN, NAN, -1, 0},
        FrameCase{"switched key at its frame", 8, "Late", NAN, NAN, -1, 1},
        FrameCase{"tweened pairs in the middle", 10, "Late", NAN, NAN, -1, 1, 2.5f, 3, 128, 128, 20},
        FrameCase{"after the last key", 40, "Late", NAN, NAN, -1, 1, 3, 4, 0, 255, 30}),
    casenames::ByPrint());

// One point on one curve: t is the share of the time gone by, expected the share of the change
// made. It may leave 0..1, as BackIn does with -0.09448.
struct EaseCase {
    const char* name;
    int kind;
    float t;
    float expected;
};

// Some curves come up twice, Linear at 0.36 and at 0.3, so t is part of the label to tell the
// cases apart.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name << " at " << c.t;
}

class EaseKinds : public ::testing::TestWithParam<EaseCase> {};

// The tolerance covers expected values rounded to four or five decimals, yet is well under the
// 0.001 that separates the curves at 0.36, so a swapped kind still fails.
TEST_P(EaseKinds, FollowTheEditorNumbering) {
    EXPECT_NEAR(ease::apply(GetParam().kind, {}, GetParam().t), GetParam().expected, 2e-4);
}

// At 0.36 every curve stands more than 0.001 from every other, so a kind that maps to the wrong curve
// shows; the ends, where all curves meet, only show that a curve ends where it should.
INSTANTIATE_TEST_SUITE_P(Numbering, EaseKinds,
                         ::testing::Values(EaseCase{"Linear", ease::kLinear, 0.36f, 0.36000f},
                                           EaseCase{"SineIn", ease::kSineIn, 0.36f, 0.15567f},
                                           EaseCase{"SineOut", ease::kSineOut, 0.36f, 0.53583f},
                                           EaseCase{"SineInOut", ease::kSineInOut, 0.36f, 0.28711f},
                                           EaseCase{"QuadIn", ease::kQuadIn, 0.36f, 0.12960f},
                                           EaseCase{"QuadOut", ease::kQuadOut, 0.36f, 0.59040f},
                                           EaseCase{"QuadInOut", ease::kQuadInOut, 0.36f, 0.25920f},
                                           EaseCase{"CubicIn", ease::kCubicIn, 0.36f, 0.04666f},
                                           EaseCase{"CubicOut", ease::kCubicOut, 0.36f, 0.73786f},
                                           EaseCase{"CubicInOut", ease::kCubicInOut, 0.36f, 0.18662f},
                                           EaseCase{"QuartIn", ease::kQuartIn, 0.36f, 0.01680f},
                                           EaseCase{"QuartOut", ease::kQuartOut, 0.36f, 0.83223f},
                                           EaseCase{"QuartInOut", ease::kQuartInOut, 0.36f, 0.13437f},
                                           EaseCase{"QuintIn", ease::kQuintIn, 0.36f, 0.00605f},
                                           EaseCase{"QuintOut", ease::kQuintOut, 0.36f, 0.89263f},
                                           EaseCase{"QuintInOut", ease::kQuintInOut, 0.36f, 0.09675f},
                                           EaseCase{"ExpoIn", ease::kExpoIn, 0.36f, 0.01184f},
                                           EaseCase{"ExpoOut", ease::kExpoOut, 0.36f, 0.91753f},
                                           EaseCase{"ExpoInOut", ease::kExpoInOut, 0.36f, 0.07179f},
                                           EaseCase{"CircIn", ease::kCircIn, 0.36f, 0.06705f},
                                           EaseCase{"CircOut", ease::kCircOut, 0.36f, 0.76837f},
                                           EaseCase{"CircInOut", ease::kCircInOut, 0.36f, 0.15301f},
                                           EaseCase{"ElasticIn", ease::kElasticIn, 0.36f, 0.00792f},
                                           EaseCase{"ElasticOut", ease::kElasticOut, 0.36f, 0.97452f},
                                           EaseCase{"ElasticInOut", ease::kElasticInOut, 0.36f, 0.06559f},
                                           EaseCase{"BackIn", ease::kBackIn, 0.36f, -0.09448f},
                                           EaseCase{"BackOut", ease::kBackOut, 0.36f, 0.98876f},
                                           EaseCase{"BackInOut", ease::kBackInOut, 0.36f, -0.00170f},
                                           EaseCase{"BounceIn", ease::kBounceIn, 0.36f, 0.18240f},
                                           EaseCase{"BounceOut", ease::kBounceOut, 0.36f, 0.98010f},
                                           EaseCase{"BounceInOut", ease::kBounceInOut, 0.36f, 0.20355f},
                                           EaseCase{"Linear", ease::kLinear, 0.3f, 0.3f},
                                           EaseCase{"SineOut", ease::kSineOut, 0.5f, 0.7071f},
                                           EaseCase{"SineInOut", ease::kSineInOut, 0.25f, 0.1464f},
                                           EaseCase{"QuadInOut", ease::kQuadInOut, 0.25f, 0.125f},
                                           EaseCase{"CubicIn", ease::kCubicIn, 0.5f, 0.125f},
                                           EaseCase{"CubicOut", ease::kCubicOut, 0.5f, 0.875f},
                                           EaseCase{"QuartIn", ease::kQuartIn, 0.5f, 0.0625f},
                                           EaseCase{"QuintOut", ease::kQuintOut, 0.5f, 0.96875f},
                                           EaseCase{"ExpoIn", ease::kExpoIn, 0.f, 0.f},
                                           EaseCase{"CircOut", ease::kCircOut, 1.f, 1.f},
                                           EaseCase{"BackIn", ease::kBackIn, 1.f, 1.f},
                                           EaseCase{"BounceOut", ease::kBounceOut, 1.f, 1.f},
                                           EaseCase{"BounceInOut", ease::kBounceInOut, 0.5f, 0.5f}),
                         casenames::ByPrint());

// Loads the layout, puts its root in the scene and runs the timeline on it, so that each test only
// has to choose a range and let frames pass.
class TimelinePlay : public LayoutTest {
protected:
    void SetUp() override {
        // The override replaces the base's set-up, so that has to be called, and before create and
        // scene() are used.
        LayoutTest::SetUp();
        made_ = create("Anim.Tracks");
        scene()->addChild(made_.root);
        // Binds the timeline to the root; from here on it gets its time through that node, which
        // the TimelineBinding tests rely on.
        made_.root->runAction(made_.animation);
        made_.animation->setFrameEventCallback(
            [this](int frame, const std::string& name) { events_.emplace_back(frame, name); });
        // Reads the current frame at the moment of the call, which shows that a looping range
        // reports its end before it goes back to the start.
        made_.animation->setLastFrameCallback(
            [this] { events_.emplace_back(made_.animation->currentFrame(), "<end>"); });
    }
    // Linear moves 10 per frame up to frame 10, so this shows which frame was really applied to
    // the nodes, apart from what currentFrame reports.
    float linearX() const { return made_.root->getChildByName("Linear")->positionX(); }
    Timeline& timeline() { return *made_.animation; }

    // Keeps the root and the animation alive while a test has the root out of the scene.
    Created made_;
    // Frame and name of each event in order of arrival, with "<end>" for the last-frame callback.
    std::vector<std::pair<int, std::string>> events_;
};

TEST_F(TimelinePlay, ShowsTheStartFrameAtOnceAndItsEventsAtTheNextUpdate) {
    // The start frame is applied within this call, so x is 30 before any update, but its events
    // are held back.
    timeline().gotoFrameAndPlay(3, 10, false);
    EXPECT_FLOAT_EQ(linearX(), 30);
    EXPECT_TRUE(events_.empty());
    frames(1);
    using E = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(events_, (E{{3, "first"}, {3, "second"}}));
}

TEST_F(TimelinePlay, PlaysOnceAndHoldsTheEndWithEventsInFrameThenTrackOrder) {
    timeline().gotoFrameAndPlay(0, 10, false);
    frames(5);
    EXPECT_EQ(timeline().currentFrame(), 5);
    EXPECT_FLOAT_EQ(linearX(), 50);
    // Only five of these 20 updates are needed to reach frame 10; the rest must neither move the
    // node nor report anything again.
    frames(20);
    EXPECT_FALSE(timeline().isPlaying());
    EXPECT_EQ(timeline().currentFrame(), 10);
    EXPECT_FLOAT_EQ(linearX(), 100);
    using E = std::vector<std::pair<int, std::string>>;
    // The end is reported once, after the events of the end frame itself.
    EXPECT_EQ(events_, (E{{3, "first"}, {3, "second"}, {10, "last"}, {10, "<end>"}}));
}

TEST_F(TimelinePlay, LoopsBackToTheStartAndFiresEachPass) {
    timeline().gotoFrameAndPlay(2, 4, true);
    frames(3);  // 3, 4, then 2 again
    EXPECT_EQ(timeline().currentFrame(), 2);
    EXPECT_FLOAT_EQ(linearX(), 20);
    frames(3);
    EXPECT_EQ(timeline().currentFrame(), 2);
    using E = std::vector<std::pair<int, std::string>>;
    // Six updates make two passes of 3, 4, 2. Frame 4 reports its end each time, and the return to
    // 2 adds no entry.
    EXPECT_EQ(events_,
              (E{{3, "first"}, {3, "second"}, {4, "<end>"}, {3, "first"}, {3, "second"}, {4, "<end>"}}));
    EXPECT_TRUE(timeline().isPlaying());
}

TEST_F(TimelinePlay, LosesNoEventWhenAStepSkipsFrames) {
    timeline().gotoFrameAndPlay(0, 12, true);
    // 25 whole frames go by in a single step: 13 lead back to frame 0 and 12 more to frame 12,
    // passing frame 10 twice. The half frame keeps rounding from tipping the count to 26, which
    // would be frame 0 again.
    engine::Director::get().step(25.5 / 60);  // two passes of 13 frames, less half a frame
    int lasts = 0;
    for (const auto& [frame, name] : events_)
        lasts += name == "last";
    EXPECT_EQ(lasts, 2);
    EXPECT_EQ(timeline().currentFrame(), 12);
}

TEST_F(TimelinePlay, AnEndPastTheDurationHoldsTheLastKeys) {
    timeline().gotoFrameAndPlay(0, 30, false);
    // Frame 25 is past Linear's last key at 10 but short of the end at 30, so the timeline still
    // plays while x stays put.
    frames(25);
    EXPECT_TRUE(timeline().isPlaying());
    EXPECT_FLOAT_EQ(linearX(), 100);
    frames(10);
    EXPECT_FALSE(timeline().isPlaying());
    EXPECT_EQ(timeline().currentFrame(), 30);
}

TEST_F(TimelinePlay, ALoopedSingleFrameNeverAdvances) {
    timeline().gotoFrameAndPlay(0, 0, true);
    // Start and end are one frame, so each pass ends where it began; a timeline that ran on would
    // have moved x to 100 by now.
    frames(30);
    EXPECT_EQ(timeline().currentFrame(), 0);
    EXPECT_FLOAT_EQ(linearX(), 0);
}

TEST_F(TimelinePlay, AnEmptyRangeAppliesNothingAndStops) {
    // No key of Linear gives -5, so if the reversed range 8 to 4 applied any frame, x would show
    // it.
    made_.root->getChildByName("Linear")->setPositionX(-5);
    timeline().gotoFrameAndPlay(8, 4, false);
    frames(3);
    EXPECT_FALSE(timeline().isPlaying());
    EXPECT_FLOAT_EQ(linearX(), -5);
}

TEST_F(TimelinePlay, RunsAtSixtyTimesItsSpeedFramesASecond) {
    timeline().setTimeSpeed(0.2f);  // 12 frames a second
    timeline().gotoFrameAndPlay(0, 20, false);
    // 60 * 0.2 * 0.5 s makes 6 frames, hence x 60.
    frames(30);  // half a second
    EXPECT_EQ(timeline().currentFrame(), 6);
    EXPECT_FLOAT_EQ(linearX(), 60);
    // At speed 0 another half second leaves the frame where it was.
    timeline().setTimeSpeed(0);
    frames(30);
    EXPECT_EQ(timeline().currentFrame(), 6);
}

TEST_F(TimelinePlay, PlaysNamedSectionsAndRefusesUnknownOnes) {
    EXPECT_TRUE(timeline().play("tail", false));
    EXPECT_EQ(timeline().startFrame(), 10);
    EXPECT_EQ(timeline().endFrame(), 20);
    // An unknown name returns false and must leave the range of "tail" in place.
    EXPECT_FALSE(timeline().play("nothing", false));
    EXPECT_EQ(timeline().startFrame(), 10);
}

TEST_F(TimelinePlay, ACallbackMayReplaceThePlay) {
    timeline().setFrameEventCallback([this](int, const std::string& name) {
        events_.emplace_back(0, name);
        // Jumps from inside the callback while frame 3 still has "second" to deliver. The rest of
        // the old play must be dropped, its "<end>" included, and the seven updates left must not
        // move frame 15.
        if (name == "first") timeline().gotoFrameAndPause(15);
    });
    timeline().gotoFrameAndPlay(0, 10, false);
    frames(10);
    EXPECT_FALSE(timeline().isPlaying());
    EXPECT_EQ(timeline().currentFrame(), 15);
    ASSERT_EQ(events_.size(), 1u);  // "second" belonged to the replaced play
}

// The same set-up as TimelinePlay, for how the timeline follows the state of the node it runs on.
class TimelineBinding : public TimelinePlay {};

TEST_F(TimelineBinding, WaitsWhileDetachedAndGoesOnWhenAddedAgain) {
    timeline().gotoFrameAndPlay(0, 20, false);
    frames(2);
    // Without cleanup the node keeps its actions, so adding it back is enough to go on from frame
    // 2, with no second runAction.
    made_.root->removeFromParent(false);
    frames(5);
    EXPECT_EQ(timeline().currentFrame(), 2);
    scene()->addChild(made_.root);
    frames(3);
    EXPECT_EQ(timeline().currentFrame(), 5);
}

TEST_F(TimelineBinding, WaitsWhileItsRootIsPausedAndRunsWhileHidden) {
    timeline().gotoFrameAndPlay(0, 20, false);
    made_.root->pause();
    frames(4);
    EXPECT_EQ(timeline().currentFrame(), 0);
    made_.root->resume();
    // Only pausing holds the timeline; a hidden root still advances it, here from 0 to 4.
    made_.root->setVisible(false);
    frames(4);
    EXPECT_EQ(timeline().currentFrame(), 4);
}

TEST_F(TimelineBinding, RunningItAgainOnItsRootChangesNothing) {
    // SetUp already ran it on this root. Were it to run twice, four updates would take it to frame
    // 8.
    made_.root->runAction(made_.animation);
    timeline().gotoFrameAndPlay(0, 20, false);
    frames(4);
    EXPECT_EQ(timeline().currentFrame(), 4);
}

TEST_F(TimelineBinding, StopsForGoodWhenItsRootIsCleanedUp) {
    timeline().gotoFrameAndPlay(0, 20, false);
    // With cleanup the stop happens inside this call, as no frame passes before the checks. made_
    // still holds the root, so the binding is cleared by the cleanup and not by the node's
    // destruction.
    made_.root->removeFromParent(true);
    EXPECT_FALSE(timeline().isPlaying());
    EXPECT_EQ(timeline().boundRoot(), nullptr);
}

}  // namespace
}  // namespace layout
