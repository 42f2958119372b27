// The schedules that drive the client: 50 ms ticks, load progress, and the virtual clock of the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/LoadProgress.h"
#include "host/TickClock.h"
#include "host/VirtualClock.h"

namespace {

TEST(TickClock, OneTickPerBoundaryPassedWithItsBoundarysTime) {
    struct Step {
        std::int64_t now;
        std::vector<std::int64_t> ticks;
    };
    // Ticks fall on multiples of 50 and each is reported once. From 50 to 199 two boundaries are
    // passed, giving 100 and 150; going back to 180 gives nothing and does not bring 200 round
    // again, so 260 yields only 250.
    const Step steps[] = {
        {0, {}}, {49, {}}, {50, {50}}, {50, {}}, {199, {100, 150}}, {200, {200}}, {180, {}}, {260, {250}},
    };
    host::TickClock clock;
    for (const auto& step : steps)
        EXPECT_EQ(clock.advanceTo(step.now), step.ticks) << "at " << step.now;
}

// The cap of 5 limits each call, not the total: 1000 ms holds 20 ticks, which come out as 50..250,
// 300..500, 550..750 and 800..1000 over four calls.
TEST(TickClock, ACappedClockCatchesUpOverLaterAdvances) {
    host::TickClock clock(5);
    EXPECT_EQ(clock.advanceTo(1000).size(), 5u);
    EXPECT_EQ(clock.lastTickMs(), 250);
    EXPECT_EQ(clock.advanceTo(1000).front(), 300);
    EXPECT_EQ(clock.advanceTo(1016).size(), 5u);
    EXPECT_EQ(clock.advanceTo(1016), (std::vector<std::int64_t>{800, 850, 900, 950, 1000}));
    EXPECT_TRUE(clock.advanceTo(1016).empty());
}

TEST(LoadProgress, CountsToAHundredThenSaysDoneAndAnswersLaterRequests) {
    host::LoadProgress load;
    EXPECT_TRUE(load.advanceTo(5000).empty()) << "nothing before it starts";
    // Progress counts from the start time given here, not from the earlier 5000. It reports 0 at
    // once and then 10 more per 100 ms, so by 1250 the marks for 10 and 20 have passed.
    load.start(1000);
    EXPECT_EQ(load.advanceTo(1000), std::vector<double>{0});
    EXPECT_EQ(load.advanceTo(1250), (std::vector<double>{10, 20}));
    load.requestIP();  // while loading, the final report answers it
    EXPECT_EQ(load.advanceTo(2100), (std::vector<double>{30, 40, 50, 60, 70, 80, 90, 100, 101}));
    EXPECT_TRUE(load.finished());
    EXPECT_TRUE(load.advanceTo(9000).empty());
    // A request made after the end gets one done report at the next advance, and the advance after
    // that is empty again.
    load.requestIP();
    EXPECT_EQ(load.advanceTo(9000), std::vector<double>{host::kLoadDone});
    EXPECT_TRUE(load.advanceTo(9050).empty());
}

// The order of work inside each frame, as the clock runs it.
class VirtualClockOrder : public ::testing::Test {
protected:
    // The callbacks use log and stepped, which are declared later and so constructed after the
    // clock; they may run only once the fixture is complete.
    host::VirtualClock clock{[this] { log.push_back("frame"); },
                             [this](std::int64_t ms) { log.push_back("tick " + std::to_string(ms)); },
                             [this](double seconds) {
                                 stepped += seconds;
                                 log.push_back("step");
                             }};
    std::vector<std::string> log;
    double stepped = 0;
};

// Frames come at 60 a second, so 50 ms is three frames and 3/60 s of stepping. The tick falls due
// in the third, between its frame and step calls.
TEST_F(VirtualClockOrder, EveryThirdFrameTicksBeforeTheEngineSteps) {
    clock.advance(50);
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "step", "frame", "step", "frame", "tick 50", "step"}));
    EXPECT_NEAR(stepped, 0.05, 1e-12);
}

TEST_F(VirtualClockOrder, SmallAdvancesRoundToFramesWithoutDrift) {
    for (int i = 0; i < 100; ++i)
        clock.advance(10);  // one second in pieces shorter than a frame
    EXPECT_EQ(clock.frames(), 60);
    EXPECT_EQ(clock.runningMs(), 1000);
    EXPECT_NEAR(stepped, 1.0, 1e-9);
    // Two more frames make 62, about 1033.3 ms; the 17 ms after that pass 1050 ms, which is both
    // frame 63 and the next tick.
    clock.advanceFrames(2);
    clock.advance(17);  // a frame and a bit: completes the next tick
    EXPECT_EQ(clock.frames(), 63);
    EXPECT_EQ(log.back(), "step");
    EXPECT_EQ(log[log.size() - 2], "tick 1050");
}

}  // namespace
