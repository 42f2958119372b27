/*
 * Checks when timers fire and when they stop, by stepping the director with chosen frame times, so
 * no real clock is involved. A table of cases covers the arithmetic of interval, delay and repeat
 * count. The tests after it cover lifetime: timers owned by the scheduler alone, timers tied to a
 * node that leaves the scene or dies, and callbacks that change the schedule or throw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "support/CaseNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct TimerCase {
    const char* name;
    TimerOptions options;
    std::vector<double> frames;   // dt of each step
    // Needs an entry for each one in frames, as the test reads both with the same index.
    std::vector<int> callsAfter;  // total calls after each step
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

// EngineTest is already a fixture, so the parameter comes in through the interface class instead
// of TestWithParam.
class TimerTiming : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresOncePerWholeIntervalAndKeepsTheRemainder) {
    const TimerCase& c = GetParam();
    int calls = 0;
    director().scheduler().schedule([&](double) { ++calls; }, c.options);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        director().step(c.frames[i]);
        EXPECT_EQ(calls, c.callsAfter[i]) << c.name << " after step " << i;
    }
}

// With the default delay of -1 the first call comes one interval after the start; zero or more
// sets the time of the first call itself.
TimerOptions timer(double interval, unsigned times = TimerOptions::kForever, double delay = -1) {
    TimerOptions s;
    s.interval = interval;
    s.times = times;
    s.delay = delay;
    return s;
}

// The time left over after a call counts towards the next. With interval 1, a frame of 3.5 makes
// three calls and leaves 0.5, the next 0.5 completes the fourth, and 0.4 is too little for a
// fifth. Interval zero has nothing to catch up, so even a frame of 3 makes one call. In the last
// case ten sixtieths need not add up to exactly 1/6 in floating point, yet the tenth step must
// fire.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTiming,
    ::testing::Values(
        TimerCase{
            "first call one interval after the start", timer(1), {0.4, 0.4, 0.4, 0.4, 0.4}, {0, 0, 1, 1, 2}},
        TimerCase{"a long frame catches up", timer(1), {3.5, 0.5, 0.4}, {3, 4, 4}},
        TimerCase{"repeat count ends it", timer(0.5, 3), {0.5, 0.5, 0.5, 0.5, 2.0}, {1, 2, 3, 3, 3}},
        TimerCase{"delay gives the first call",
                  timer(0.5, TimerOptions::kForever, 2),
                  {1, 1, 0.25, 0.25},
                  {0, 1, 1, 2}},
        TimerCase{"zero delay calls in the first frame", timer(1, 2, 0), {0.1, 0.5, 0.5}, {1, 1, 2}},
        TimerCase{"interval zero runs every frame", timer(0), {0.1, 0.2, 3}, {1, 2, 3}},
        TimerCase{"sixtieths add up without drift",
                  timer(1.0 / 6),
                  {1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60, 1.0 / 60,
                   1.0 / 60},
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}),
    casenames::ByName());

}  // namespace

TEST_F(EngineTest, TimersMadeDuringAnUpdateStartNextFrameAndMayUnscheduleThemselves) {
    Scheduler& scheduler = director().scheduler();
    int inner = 0, outer = 0;
    // Declared ahead of the timer because the callback reads it by reference, and the id is known
    // only once schedule() has returned.
    TimerId self = 0;
    self = scheduler.schedule(
        [&](double) {
            ++outer;
            // Due every frame, so it would already run in this step if new timers joined the
            // update in progress.
            scheduler.schedule([&](double) { ++inner; }, 0);
            scheduler.unschedule(self);
        },
        0);
    director().step(0.1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    director().step(0.1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(EngineTest, GlobalTimersOutliveTheSceneAndPausedOnesWait) {
    int calls = 0;
    // The last argument starts the timer paused.
    TimerId id = director().scheduler().schedule([&](double) { ++calls; }, 1, true);
    director().replaceScene(Scene::create());
    stepFrames(2, 1);
    EXPECT_EQ(calls, 0);
    director().scheduler().resume(id);
    // Two calls, not four: the two seconds spent paused are not made up after resume.
    stepFrames(2, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineTest, NodeTimersWaitOffSceneAndEndOnCleanup) {
    auto node = Node::create();
    int calls = 0;
    node->schedule([&](double) { ++calls; }, 1, "tick");
    stepFrames(3, 1);
    EXPECT_EQ(calls, 0) << "not on the running scene yet";

    scene->addChild(node);
    // The three seconds off the scene are not owed either, so two steps give two calls.
    stepFrames(2, 1);
    EXPECT_EQ(calls, 2);

    node->pause();
    stepFrames(2, 1);
    EXPECT_EQ(calls, 2);
    node->resume();
    director().step(1);
    EXPECT_EQ(calls, 3);

    node->removeFromParent(false);  // detached: waits, keeps the timer
    director().step(1);
    EXPECT_EQ(calls, 3);
    scene->addChild(node);
    director().step(1);
    EXPECT_EQ(calls, 4);

    node->removeFromParent();  // cleanup ends it
    EXPECT_FALSE(node->isScheduled("tick"));
    // Returning to the scene does not revive a timer that cleanup has ended.
    scene->addChild(node);
    stepFrames(2, 1);
    EXPECT_EQ(calls, 4);
}

TEST_F(EngineTest, ScheduleOnceAndRescheduleByKey) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<int> seen;
    node->scheduleOnce([&](double) { seen.push_back(1); }, 0.5, "k");
    node->scheduleOnce([&](double) { seen.push_back(2); }, 1.0, "k");  // replaces the first
    // Two seconds pass, enough for the 1.0 timer to fire twice if it repeated and for the replaced
    // one to show up as a 1.
    stepFrames(4, 0.5);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_FALSE(node->isScheduled("k"));
}

TEST_F(EngineTest, ADestroyedNodesTimersEndWithoutTouchingIt) {
    int calls = 0;
    {
        auto node = Node::create();
        scene->addChild(node);
        // Captures only the counter; holding the node's shared pointer here would keep it alive
        // past the block.
        node->schedule([&calls](double) { ++calls; }, 0.5, "tick");
        node->scheduleUpdate();
        node->removeFromParent(false);  // no cleanup: only the weak target is left
    }
    stepFrames(3, 0.5);
    EXPECT_EQ(calls, 0);
    // Both the keyed timer and the update timer must be gone, not merely silent.
    EXPECT_EQ(director().scheduler().timerCount(), 0u);
}

TEST_F(EngineTest, ATimerThatThrowsIsLoggedAndKeepsRunning) {
    LogCapture capture;
    int calls = 0;
    director().scheduler().schedule(
        [&](double) {
            ++calls;
            throw std::runtime_error("timer broke");
        },
        1);
    // The exception must not leave the step, and the second call shows that the timer was not
    // dropped for throwing.
    stepFrames(2, 1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(capture.contains("timer broke"));
}

namespace {

class Counter : public Node {
public:
    void update(double dt) override { total += dt; }
    double total = 0;
};

}  // namespace

TEST_F(EngineTest, ScheduleUpdateCallsUpdateEveryFrameWhileRunning) {
    auto counter = std::make_shared<Counter>();
    // Asked for before the node has a scene, so the first 0.25 is not counted and the total is
    // 0.25 + 0.5.
    counter->scheduleUpdate();
    director().step(0.25);
    scene->addChild(counter);
    director().step(0.25);
    director().step(0.5);
    EXPECT_DOUBLE_EQ(counter->total, 0.75);
    counter->unscheduleUpdate();
    director().step(0.5);
    EXPECT_DOUBLE_EQ(counter->total, 0.75);
}
