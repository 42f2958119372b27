// Timer lists: when events are first called, how lifetimes end them, and removal by identity.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/core/HCStateMachine.h"
#include "engine/base/Log.h"
#include "support/CaseNames.h"

namespace {

// A target whose calls are recorded at the machine's time.
struct Recorder {
    HCStateMachine* machine = nullptr;
    std::vector<std::int64_t> calls;
    std::vector<std::int64_t> otherCalls;
    std::function<void()> sideEffect;
    void onTick(const std::any&) {
        calls.push_back(machine->runtime());
        if (sideEffect) sideEffect();
    }
    void onOther(const std::any&) { otherCalls.push_back(machine->runtime()); }
};

class StateMachine : public ::testing::Test {
protected:
    // Ticks every 50 ms from 50 to `until`; before the tick at time t, actions[t] runs.
    void tickEvery50(std::int64_t until, const std::map<std::int64_t, std::function<void()>>& actions = {}) {
        for (std::int64_t t = 50; t <= until; t += 50) {
            if (auto action = actions.find(t); action != actions.end()) action->second();
            machine.run(t);
        }
    }
    TimerHandler tick(Recorder& r) { return TimerHandler::of(&r, &Recorder::onTick); }

    HCStateMachine machine;
    Recorder a{&machine};
    Recorder b{&machine};
};

struct PeriodCase {
    std::int64_t period;
    std::int64_t firstCall;  // 0: never
    std::size_t callsBy25s;
};

void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << "period " << c.period << " ms";
}
class FirstDueRun : public StateMachine, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(FirstDueRun, OnlyRecordsTimeThenCallsOnEachLaterDueRun) {
    machine.addTimeEvent(tick(a), GetParam().period);
    tickEvery50(25000);
    ASSERT_EQ(a.calls.size(), GetParam().callsBy25s);
    if (GetParam().firstCall) {
        EXPECT_EQ(a.calls.front(), GetParam().firstCall);
    }
}
INSTANTIATE_TEST_SUITE_P(Periods, FirstDueRun,
                         ::testing::Values(PeriodCase{50, 100, 499}, PeriodCase{100, 200, 249},
                                           PeriodCase{200, 400, 124}, PeriodCase{500, 1000, 49},
                                           PeriodCase{1000, 2000, 24}, PeriodCase{5000, 10000, 4},
                                           PeriodCase{10000, 20000, 1}, PeriodCase{300, 0, 0},
                                           PeriodCase{0, 0, 0}),
                         [](const auto& test) { return "period" + std::to_string(test.param.period); });

struct LifetimeCase {
    const char* name;
    std::int64_t period;
    std::int64_t over;
    bool delay;
    std::int64_t addedAt;  // before the tick at this time
    std::vector<std::int64_t> calls;
};

void PrintTo(const LifetimeCase& c, std::ostream* os) {
    *os << c.name;
}
class Lifetime : public StateMachine, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(Lifetime, CallsWhileAliveOrOnceAtTheEnd) {
    const auto& c = GetParam();
    tickEvery50(40000, {{c.addedAt, [&] { machine.addTimeEvent(tick(a), c.period, c.over, {}, c.delay); }}});
    EXPECT_EQ(a.calls, c.calls);
}
INSTANTIATE_TEST_SUITE_P(
    Events, Lifetime,
    ::testing::Values(
        // First visit at 400; called at 0, 200 … 800 ms after it, removed at 1000 ms without a call.
        LifetimeCase{"over1000On200", 200, 1000, false, 50, {400, 600, 800, 1000, 1200}},
        // One-shot on the 5 s list: first visit at 10000, fires 5 s later, 9 s after it was added.
        LifetimeCase{"oneShot5s", 5000, 5000, true, 6000, {15000}},
        // One-shot of 3 s on the 1 s list, 3.5 s after it was added.
        LifetimeCase{"oneShot3sOn1s", 1000, 3000, true, 1550, {5000}},
        // Delay without a lifetime is called on every visit.
        LifetimeCase{
            "delayWithoutLifetime", 5000, 0, true, 50, {10000, 15000, 20000, 25000, 30000, 35000, 40000}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StateMachine, EndingRemovesEveryEventOfItsTargetAndFunctionEverywhere) {
    machine.addTimeEvent(tick(a), 1000, 2000, {}, true);
    machine.addTimeEvent(tick(a), 200);                                   // same pair, no lifetime
    machine.addTimeEvent(TimerHandler::of(&a, &Recorder::onOther), 200);  // same target, other function
    machine.addTimeEvent(tick(b), 200);                                   // same function, other target
    tickEvery50(6000);
    // The 1 s event first visits at 2000 and ends at 4000, taking the 200 ms one with it.
    ASSERT_FALSE(a.calls.empty());
    EXPECT_EQ(a.calls.back(), 4000);
    EXPECT_EQ(a.otherCalls.back(), 6000);
    EXPECT_EQ(b.calls.back(), 6000);
}

TEST_F(StateMachine, AnEventTheEndingCallbackAddsAgainIsRemovedToo) {
    a.sideEffect = [&] { machine.addTimeEvent(tick(a), 50); };
    machine.addTimeEvent(tick(a), 200, 400, {}, true);
    tickEvery50(3000);
    EXPECT_EQ(a.calls, (std::vector<std::int64_t>{800}));
}

TEST_F(StateMachine, AdjacentEndingEventsAndTheOneAfterThemRunInTheSameRun) {
    Recorder c{&machine};
    machine.addTimeEvent(tick(a), 1000, 1000, {}, true);
    machine.addTimeEvent(tick(b), 1000, 1000, {}, true);
    machine.addTimeEvent(tick(c), 1000);
    tickEvery50(5000);
    EXPECT_EQ(a.calls, (std::vector<std::int64_t>{3000}));
    EXPECT_EQ(b.calls, (std::vector<std::int64_t>{3000}));
    EXPECT_EQ(c.calls, (std::vector<std::int64_t>{2000, 3000, 4000, 5000}));
}

TEST_F(StateMachine, ChangesMadeByACallbackTakeEffectFromTheNextEvent) {
    Recorder added{&machine};
    a.sideEffect = [&] {
        if (a.calls.size() == 1) {
            machine.removeTimeEvent(tick(b));       // later in this run: not called
            machine.addTimeEvent(tick(added), 50);  // not visited in this run
        }
    };
    machine.addTimeEvent(tick(a), 50);
    machine.addTimeEvent(tick(b), 50);
    tickEvery50(200);
    EXPECT_TRUE(b.calls.empty());
    EXPECT_EQ(added.calls, (std::vector<std::int64_t>{150, 200}));
    machine.removeTimeEvent(HCCallbackKey::named(&a, 1));  // a pair never added: nothing happens
    machine.run(250);
    EXPECT_EQ(a.calls.size(), 4u);
}

TEST_F(StateMachine, AThrowingCallbackIsLoggedEachRunAndTheRestStillRuns) {
    engine::LogCapture log;
    struct Thrower {
        int calls = 0;
        void onTick(const std::any&) {
            ++calls;
            throw std::runtime_error("timer broke " + std::to_string(calls));
        }
    } thrower, endingThrower;
    machine.addTimeEvent(TimerHandler::of(&thrower, &Thrower::onTick), 100);
    machine.addTimeEvent(TimerHandler::of(&endingThrower, &Thrower::onTick), 100, 200, {}, true);
    machine.addTimeEvent(tick(a), 100);  // after them in the list
    machine.addTimeEvent(tick(b), 50);   // a later list
    tickEvery50(1000);
    EXPECT_EQ(thrower.calls, 9);
    EXPECT_TRUE(log.contains("timer broke 9"));
    EXPECT_EQ(endingThrower.calls, 1);  // removed although its last call failed
    EXPECT_EQ(a.calls.size(), 9u);
    EXPECT_EQ(b.calls.size(), 19u);
}

TEST_F(StateMachine, TicksAtTimeZeroLeaveEveryListNeverDue) {
    machine.addTimeEvent(tick(a), 1000);
    machine.addTimeEvent(tick(b), 50);
    for (int i = 0; i < 5; ++i)
        machine.run(0);
    machine.run(1000);  // a first due run again, for both lists
    machine.run(2000);
    EXPECT_EQ(a.calls, (std::vector<std::int64_t>{2000}));
    EXPECT_EQ(b.calls, (std::vector<std::int64_t>{2000}));
}

TEST_F(StateMachine, PublishesTheLastTickTime) {
    EXPECT_EQ(machine.runtime(), 0);
    machine.run(1234);
    EXPECT_EQ(machine.runtime(), 1234);
}

TEST(CallbackKey, TellsTargetsAndFunctionsApart) {
    Recorder r1, r2;
    const auto key = [](const Recorder* r, void (Recorder::*fn)(const std::any&)) {
        return HCCallbackKey::member(r, fn);
    };
    EXPECT_EQ(key(&r1, &Recorder::onTick), key(&r1, &Recorder::onTick));
    EXPECT_NE(key(&r1, &Recorder::onTick), key(&r2, &Recorder::onTick));
    EXPECT_NE(key(&r1, &Recorder::onTick), key(&r1, &Recorder::onOther));
    EXPECT_EQ(HCCallbackKey::named(&r1, 7), HCCallbackKey::named(&r1, 7));
    EXPECT_NE(HCCallbackKey::named(&r1, 7), HCCallbackKey::named(&r1, 8));
    EXPECT_NE(HCCallbackKey::named(&r1, 7), HCCallbackKey());
}

}  // namespace
