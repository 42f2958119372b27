// Timeline animations of layout modules: what plays, and when a once-played root leaves its parent.
#include <memory>
#include <string>
#include <vector>

#include "layout/Loader.h"
#include "layout/Timeline.h"
#include "support/CaseNames.h"
#include "view_utils_fixture.h"

namespace {

// Modules made in code: a root with a timeline of 130 frames, with or without a "last" event at 14 and
// with another event at 5 that must change nothing.
const std::string kWithLast = "ClAnim/test_with_last";
const std::string kWithoutLast = "ClAnim/test_without_last";

class AnimationModules : public viewtest::ViewUtilsTest {
protected:
    // The base class goes first, since it creates the view that parent is attached to.
    void SetUp() override {
        ViewUtilsTest::SetUp();
        addModule(kWithLast, true);
        addModule(kWithoutLast, false);
        parent = engine::Node::create();
        view->addChild(parent);
    }
    // The builders registered below capture this fixture, and the loader is a shared instance, so
    // the modules must be removed before the fixture is destroyed.
    void TearDown() override {
        layout::Loader::instance().removeModule(kWithLast);
        layout::Loader::instance().removeModule(kWithoutLast);
        ViewUtilsTest::TearDown();
    }

    void addModule(const std::string& module, bool withLast) {
        // Runs when a module is built, not when it is registered. Each build adds its timeline to
        // timelines, so index 0 belongs to the first animation a test starts, index 1 to the
        // second.
        layout::Loader::instance().addModule(module, [this, withLast](const nlohmann::json&) {
            auto root = engine::Node::create();
            auto timeline = layout::Timeline::create();
            timeline->setDuration(130);
            layout::Keyframe other;
            other.frame = 5;
            other.name = "sparkle";
            std::vector<layout::Keyframe> events{other};
            if (withLast) {
                layout::Keyframe last;
                last.frame = 14;
                last.name = "last";
                events.push_back(last);
            }
            timeline->addTrack(layout::TrackKind::Event, root, events);
            timelines.push_back(timeline);
            return layout::Created{root, timeline};
        });
    }

    // Advances until the timeline shows `frame`; false when it never does within 3 s.
    bool advanceToFrame(const layout::TimelinePtr& timeline, int frame) {
        // Moves in single host ticks to stop close to the wanted frame; with larger steps the time
        // measured from that frame would be less exact.
        for (int i = 0; i < 60 && timeline->currentFrame() < frame; ++i)
            advance(0.05);
        return timeline->currentFrame() >= frame;
    }

    // Kept apart from the view so that a test can take it away together with the animations on it.
    engine::NodePtr parent;
    std::vector<layout::TimelinePtr> timelines;
};

struct RemovalCase {
    const char* name;
    const std::string* module;
    int removalFrom;  // the frame 3 to 4 s after which the root goes
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

// AnimationModules is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class OncePlayedRemoval : public AnimationModules, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(OncePlayedRemoval, RootGoesThreeToFourSecondsAfterItsMark) {
    const RemovalCase& c = GetParam();
    // The last frame comes 2 s after the "last" event: the two marks fall in different seconds.
    engine::NodePtr root = utilsView().runAnimationFun(parent, *c.module, {10, 20}, 134, false, 1);
    ASSERT_TRUE(root);
    ASSERT_EQ(timelines.size(), 1u);
    EXPECT_EQ(root->parent(), parent);
    EXPECT_EQ(root->localZOrder(), 1);

    // Time is measured from the mark itself. The next two steps enclose the allowed window: the
    // root is still attached after 2.95 s and gone after 4.05 s. Counting from frame 134 when
    // there is a "last" event at 14 would remove it about 2 s too late and fail the second check.
    ASSERT_TRUE(advanceToFrame(timelines[0], c.removalFrom));
    advance(2.95);
    EXPECT_EQ(root->parent(), parent) << "gone before 3 s";
    advance(1.1);
    EXPECT_EQ(root->parent(), nullptr) << "still there after 4 s";
    // The timeline is still held by timelines, so it can be read after the root has left. The end
    // is the 134 passed in, not the duration of 130 set on the module.
    EXPECT_EQ(timelines[0]->currentFrame(), 134) << "a once-played root stops on its last frame";
}

INSTANTIATE_TEST_SUITE_P(Marks, OncePlayedRemoval,
                         ::testing::Values(RemovalCase{"LastEvent", &kWithLast, 14},
                                           RemovalCase{"LastFrame", &kWithoutLast, 134}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Twelve seconds are far beyond the 4 s limit of a once-played root, and the 30-frame loop passes
// the "last" event at 14 many times without being removed.
TEST_F(AnimationModules, LoopedRootsStayWhateverTheirEvents) {
    engine::NodePtr withLast = utilsView().runAnimationFun(parent, kWithLast, {}, 30, true);
    engine::NodePtr without = utilsView().runAnimationFun(parent, kWithoutLast, {}, 0, true);
    advance(12);
    EXPECT_EQ(withLast->parent(), parent);
    EXPECT_EQ(without->parent(), parent);
    EXPECT_TRUE(timelines[0]->isPlaying());
    EXPECT_EQ(timelines[1]->currentFrame(), 0) << "a looped last frame of 0 shows frame 0 alone";
}

// Frame 0 is checked before any time passes. One second is more than 20 frames need, so the
// timeline has stopped by then.
TEST_F(AnimationModules, DefaultsPlayFramesZeroToTwentyOnceAtTheOrigin) {
    engine::NodePtr root = utilsView().runAnimationFun(parent, kWithoutLast);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->position(), engine::Vec2(0, 0));
    EXPECT_EQ(root->localZOrder(), 0);
    EXPECT_EQ(timelines[0]->currentFrame(), 0) << "the first frame drawn is frame 0";
    advance(1);
    EXPECT_EQ(timelines[0]->currentFrame(), 20);
    EXPECT_FALSE(timelines[0]->isPlaying());
}

TEST_F(AnimationModules, RemovalLeavesARootWhoseParentHasGone) {
    // Held weakly, so that the test itself does not keep the root alive.
    std::weak_ptr<engine::Node> root = utilsView().runAnimationFun(parent, kWithLast, {}, 30);
    ASSERT_TRUE(advanceToFrame(timelines[0], 14));
    // A scene change takes the parent away with the animation before the removal is due.
    parent->removeFromParent();
    // The fixture's own references must go as well: parent holds the root as its child, and the
    // timeline was given the root for its event track. The root can expire only after both are
    // released.
    parent.reset();
    timelines.clear();
    EXPECT_TRUE(root.expired());
    advance(5);  // the removal runs and finds nothing to touch
    EXPECT_EQ(view->childrenCount(), 0u);
}

// The second root starts 1 s after the first. When the first is 4.5 s old it has gone, while the
// second, at 3.5 s, must still be there: each removal keeps its own time.
TEST_F(AnimationModules, RemovalOfOneRootDoesNotCancelAnother) {
    engine::NodePtr first = utilsView().runAnimationFun(parent, kWithLast, {}, 30);
    advance(1);
    engine::NodePtr second = utilsView().runAnimationFun(parent, kWithLast, {}, 30);
    advance(3.5);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), parent);
    advance(1);
    EXPECT_EQ(second->parent(), nullptr);
}

// With default options the timeline stays on frame 0. With an end frame of 20 it passes the events
// at 5 and 14, and each name arrives once in 10 s, so it plays a single time. Neither root is
// removed.
TEST_F(AnimationModules, OwnedTimelineAnimationWithEmptyOptionsShowsFrameZeroAndStays) {
    std::vector<std::string> events;
    HCTimelineOptions options;
    engine::NodePtr plain = HCUtilsView::createTimelineAnimation(kWithLast, parent, {5, 6});
    options.frameNumEnd = 20;
    options.eventFrameCall = [&events](int, const std::string& name) { events.push_back(name); };
    engine::NodePtr listened = HCUtilsView::createTimelineAnimation(kWithLast, parent, {}, options);
    advance(10);
    EXPECT_EQ(plain->parent(), parent);
    EXPECT_EQ(plain->position(), engine::Vec2(5, 6));
    EXPECT_EQ(timelines[0]->currentFrame(), 0);
    EXPECT_EQ(listened->parent(), parent) << "the caller owns it, even after a last event";
    EXPECT_EQ(events, (std::vector<std::string>{"sparkle", "last"}));
}

// Failure is reported as a null root, and the parent gets no half-built child.
TEST_F(AnimationModules, AModuleThatCannotBeBuiltPlaysNothing) {
    EXPECT_EQ(utilsView().runAnimationFun(parent, "ClAnim/no_such_module"), nullptr);
    EXPECT_EQ(parent->childrenCount(), 0u);
}

}  // namespace
