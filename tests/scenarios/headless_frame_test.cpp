#include "HeadlessFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "support/CaseNames.h"

namespace {

// A host whose servers answer each request on a later poll; handling an answer may send more requests
// (a login answer opens the hall, which asks for its lists at once).
struct FakeHost {
    struct InFlight {
        int polls;  // polls until the answer is in
        std::function<void()> onAnswer;
    };
    std::vector<InFlight> inFlight;
    std::uint64_t sent = 0;
    int polls = 0;
    bool forgiven = false;

    void send(int pollsToAnswer, std::function<void()> onAnswer = {}) {
        ++sent;
        inFlight.push_back({pollsToAnswer, std::move(onAnswer)});
    }
    void poll() {
        ++polls;
        std::vector<InFlight> due;
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (--it->polls <= 0) {
                due.push_back(std::move(*it));
                it = inFlight.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& answer : due)
            if (answer.onAnswer) answer.onAnswer();
    }
    int owed() const { return static_cast<int>(inFlight.size()); }

    // What the host tells the frame; the clock and the step are the test's.
    HeadlessFrame::Hooks hooks(std::function<void()> onClock, std::function<void()> onStep) {
        HeadlessFrame::Hooks h;
        h.poll = [this] { poll(); };
        h.awaitsAnswer = [this] { return owed() > 0; };
        h.framesSent = [this] { return sent; };
        h.forgiveOwed = [this] { forgiven = true; };
        h.moveClock = [onClock = std::move(onClock)](double) { onClock(); };
        h.step = [onStep = std::move(onStep)](double) { onStep(); };
        return h;
    }
};

constexpr double kFrame = 1.0 / 60;

struct Case {
    const char* name;
    int beforeFrame;  // a request sent between frames (a tap): polls to its answer, 0 for none
    int followUps;    // requests its answer sends, answered 1, 2, … polls later
    int byClock;      // a request sent by the host's tick as the clock moves: polls to its answer, 0 for none
    int byStep;       // a request sent in the step: polls to its answer, 0 for none
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessFrameAnswers : public ::testing::TestWithParam<Case> {};

// The step sees every answer owed for what was sent before it, whichever poll happens to bring it in; the
// answers to what the step sent are in when the frame ends.
TEST_P(HeadlessFrameAnswers, AreInBeforeTheStepAndAfterIt) {
    const Case& c = GetParam();
    FakeHost host;
    std::vector<int> owedAtStep;
    HeadlessFrame frame(host.hooks(
                            [&] {
                                if (c.byClock > 0) host.send(c.byClock);
                            },
                            [&] {
                                owedAtStep.push_back(host.owed());
                                if (c.byStep > 0) host.send(c.byStep);
                            }),
                        std::chrono::seconds(30));

    if (c.beforeFrame > 0) {
        host.send(c.beforeFrame, [&] {
            for (int i = 1; i <= c.followUps; ++i)
                host.send(i);
        });
    }
    frame(kFrame);

    EXPECT_EQ(owedAtStep, std::vector<int>{0});
    EXPECT_EQ(host.owed(), 0);
    EXPECT_FALSE(host.forgiven);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HeadlessFrameAnswers,
    ::testing::Values(Case{"a tap answered by the first poll, its answer asking for three more", 1, 3, 0, 0},
                      Case{"a tap answered some polls later", 4, 0, 0, 0},
                      Case{"a request sent by a host tick", 0, 0, 3, 0},
                      Case{"a request sent in the step", 0, 0, 0, 2},
                      Case{"all of them in one frame", 1, 2, 2, 2}),
    casenames::ByPrint());

TEST(HeadlessFrame, WaitsOnceForAnAnswerThatNeverComesAndAgainAfterTheNextSend) {
    FakeHost host;
    std::vector<int> owedAtStep;
    // Long enough for a few polls however busy the machine is; the unanswered request costs it once.
    HeadlessFrame frame(host.hooks([] {}, [&] { owedAtStep.push_back(host.owed()); }),
                        std::chrono::milliseconds(500));

    host.send(1 << 30);  // never answered
    frame(kFrame);
    EXPECT_TRUE(host.forgiven);

    // Forgiven: the next frames poll once each, without waiting for it.
    host.polls = 0;
    frame(kFrame);
    frame(kFrame);
    EXPECT_EQ(host.polls, 2);

    // The next request is waited for again.
    host.inFlight.clear();
    host.send(3);
    frame(kFrame);
    EXPECT_EQ(owedAtStep, (std::vector<int>{1, 1, 1, 0}));
}

TEST(HeadlessFrame, StopsWaitingWhenTheRunIsAskedToEnd) {
    FakeHost host;
    int steps = 0;
    auto hooks = host.hooks([] {}, [&] { ++steps; });
    hooks.stopped = [] { return true; };
    HeadlessFrame frame(std::move(hooks), std::chrono::seconds(30));

    host.send(1 << 30);
    frame(kFrame);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(host.forgiven);
}

}  // namespace
