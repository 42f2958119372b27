// Keyed delayed calls: the run on which a delay fires, repeat counts, refused keys, stopping.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCStateMachine.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/base/Log.h"
#include "services_fixture.h"

namespace {

class Coroutine : public ::testing::Test {
protected:
    void SetUp() override {
        clienttest::resetServices();
        services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
        services().installed.HCUtilsCoroutine = std::make_shared<HCUtilsCoroutine>();
        services().HCStateMachine().run(50);  // the 50 ms list's first due run, which calls nothing
    }
    void TearDown() override {
        clienttest::resetServices();
    }

    // One run of the 50 ms list per call.
    void runs(int count) {
        for (int i = 0; i < count; ++i) {
            now += 50;
            ++run;
            services().HCStateMachine().run(now);
        }
    }
    // Records the run numbers on which it fires.
    HCUtilsCoroutine::Func recordInto(std::vector<int>& fired) {
        return [this, &fired](const std::any&) { fired.push_back(run); };
    }
    HCUtilsCoroutine& co() { return services().HCUtilsCoroutine(); }

    std::int64_t now = 50;
    int run = 0;
};

struct DelayCase {
    double delay;
    int everyKthRun;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << "delay " << c.delay << " s";
}
class DelayArithmetic : public Coroutine, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayArithmetic, FiresWhenTheSumOfStepsExceedsTheDelayAndStartsAgainFromZero) {
    std::vector<int> fired;
    co().waitByKey("test_delay", GetParam().delay, recordInto(fired), {}, 2);
    const int k = GetParam().everyKthRun;
    runs(2 * k + 1);
    EXPECT_EQ(fired, (std::vector<int>{k, 2 * k}));
    EXPECT_FALSE(co().isWaiting("test_delay"));
}
INSTANTIATE_TEST_SUITE_P(Delays, DelayArithmetic,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{0.05, 2}, DelayCase{0.1, 3},
                                           DelayCase{0.2, 5}, DelayCase{0.5, 11}, DelayCase{1, 20},
                                           DelayCase{3, 61}, DelayCase{5, 101}, DelayCase{10, 200}),
                         [](const auto& test) {
                             return "every" + std::to_string(test.param.everyKthRun) + "thRun";
                         });

TEST_F(Coroutine, RepeatCountsFireThatOftenOrUntilStopped) {
    std::vector<int> ten, forever;
    co().waitByKey("ten", 0.05, recordInto(ten), {}, 10);
    co().waitByKey("forever", 0.05, recordInto(forever), {}, -1);
    runs(30);
    EXPECT_EQ(ten, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    EXPECT_EQ(forever.size(), 15u);
    co().stopByKey("forever");
    runs(10);
    EXPECT_EQ(forever.size(), 15u);
}

TEST_F(Coroutine, AKeyAlreadyWaitingIsRefusedAndTheFirstCallKept) {
    engine::LogCapture log;
    std::vector<int> first, second;
    co().waitByKey("same", 1, recordInto(first));
    co().waitByKey("same", 1, recordInto(second));
    EXPECT_TRUE(log.contains("Coroutine key already exists: same"));
    runs(45);
    EXPECT_EQ(first, (std::vector<int>{20}));
    EXPECT_TRUE(second.empty());
}

TEST_F(Coroutine, ACallReArmsItsOwnKeyOnlyAfterStoppingIt) {
    std::vector<int> fired;
    co().waitByKey("rearm_refused", 0.05, [&](const std::any&) {
        fired.push_back(run);
        co().waitByKey("rearm_refused", 0.05, recordInto(fired));  // still in the list: refused
    });
    co().waitByKey("rearm_stopped", 0.05, [&](const std::any&) {
        co().stopByKey("rearm_stopped");
        co().waitByKey("rearm_stopped", 0.05, recordInto(fired));
    });
    runs(6);
    EXPECT_EQ(fired, (std::vector<int>{2, 4}));
}

TEST_F(Coroutine, AKeyIsFreeAgainOnceItsCallHasEndedOrBeenStopped) {
    const auto none = [](const std::any&) {};
    co().waitByKey("ended", 0.05, none);
    co().waitByKey("stopped", 10, none);
    co().waitByKey("VUDA_by_prefix", 10, none);
    runs(2);
    co().stopByKey("stopped");
    co().stopByKeyPrefix("VUDA_");
    std::vector<int> ended, stopped, prefixed;
    co().waitByKey("ended", 0.05, recordInto(ended));
    co().waitByKey("stopped", 0.05, recordInto(stopped));
    co().waitByKey("VUDA_by_prefix", 0.05, recordInto(prefixed));
    runs(2);
    EXPECT_EQ(ended, (std::vector<int>{4}));
    EXPECT_EQ(stopped, (std::vector<int>{4}));
    EXPECT_EQ(prefixed, (std::vector<int>{4}));
    EXPECT_FALSE(co().isWaiting("ended"));
}

TEST_F(Coroutine, AStoppedCallLetsGoOfWhatItHoldsAtOnce) {
    auto byKey = std::make_shared<int>(1), byPrefix = std::make_shared<int>(2);
    const std::weak_ptr<int> keyed = byKey, prefixed = byPrefix;
    co().waitByKey("holds", 10, [held = std::move(byKey)](const std::any&) {});
    co().waitByKey("VUDA_holds", 10, [held = std::move(byPrefix)](const std::any&) {});
    co().waitByKey("other", 10, [](const std::any&) {});
    co().stopByKey("holds");
    co().stopByKeyPrefix("VUDA_");
    EXPECT_TRUE(keyed.expired());
    EXPECT_TRUE(prefixed.expired());
    EXPECT_TRUE(co().isWaiting("other"));
}

TEST_F(Coroutine, GeneratedKeysCountFromOne) {
    const auto none = [](const std::any&) {};
    EXPECT_EQ(co().wait(1, none), "HCCoroutine_1");
    EXPECT_EQ(co().wait(1, none), "HCCoroutine_2");
    EXPECT_EQ(co().wait(1, none), "HCCoroutine_3");
}

TEST_F(Coroutine, StopByPrefixRemovesOnlyKeysThatBeginWithIt) {
    const auto none = [](const std::any&) {};
    for (const char* key : {"VUDA_Game_Update", "PromptLoadAlert_AutoFinish", "VUDA_Action_Fire", "VUDA"}) {
        co().waitByKey(key, 10, none);
    }
    co().stopByKeyPrefix("VUDA_");
    EXPECT_FALSE(co().isWaiting("VUDA_Game_Update"));
    EXPECT_FALSE(co().isWaiting("VUDA_Action_Fire"));
    EXPECT_TRUE(co().isWaiting("PromptLoadAlert_AutoFinish"));
    EXPECT_TRUE(co().isWaiting("VUDA"));
}

TEST_F(Coroutine, ParamsReachTheCall) {
    std::string got;
    co().waitByKey(
        "params", 0, [&](const std::any& p) { got = std::any_cast<std::string>(p); },
        std::string("the screen"));
    runs(1);
    EXPECT_EQ(got, "the screen");
}

TEST_F(Coroutine, AThrowingCallOrOneStoppedBeforeItsTurnDoesNotDisturbTheOthers) {
    engine::LogCapture log;
    std::vector<int> after, stopped;
    co().waitByKey(
        "throws", 0.05, [](const std::any&) { throw std::runtime_error("keyed call broke"); }, {}, 3);
    co().waitByKey("stopper", 0.05, [&](const std::any&) { co().stopByKey("stopped"); });
    co().waitByKey("stopped", 0.05, recordInto(stopped));
    co().waitByKey("after", 0.05, recordInto(after), {}, 3);
    runs(8);
    EXPECT_TRUE(log.contains("keyed call broke"));
    EXPECT_TRUE(stopped.empty());
    EXPECT_EQ(after, (std::vector<int>{2, 4, 6}));
    EXPECT_FALSE(co().isWaiting("throws"));  // its count ran out although every call failed
}

TEST_F(Coroutine, ACountOfZeroNeverFires) {
    std::vector<int> fired;
    co().waitByKey("zero", 0, recordInto(fired), {}, 0);
    runs(3);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(co().isWaiting("zero"));
}

}  // namespace
