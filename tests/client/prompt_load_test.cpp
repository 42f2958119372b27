// The load alert: its Back button after the timeout (on the host's tick), never closing by itself,
// finishLoadAlert, and its keyed delayed call stopping however it closes.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>

#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "prompt_fixture.h"
#include "support/CaseNames.h"

namespace {

using prompttest::PromptTest;

// Each test opens the alert over the host scene, moves the host's clock with advance(), then
// compares the Back button with the state of the keyed wait. All load alerts share the one key, so
// waiting() says that some alert is waiting, not which one.
class LoadAlert : public PromptTest {
protected:
    // Returns the uppermost load alert, so with several stacked it is the one just opened, and
    // null if none is showing.
    std::shared_ptr<HCPromptLoadAlert> open(PromptInfo info = {}) {
        prompts().showLoadAlert(info);
        return top<HCPromptLoadAlert>();
    }
    static bool waiting() {
        return services().HCUtilsCoroutine().isWaiting(HCPromptLoadAlert::kAutoFinishKey);
    }
};

struct TimeoutCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // In seconds, while backAfterMs is in milliseconds; nullopt leaves the prompt to its own
    // default, expected to be 10 s.
    std::optional<double> timeout;
    std::int64_t backAfterMs;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const TimeoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadTimeout : public LoadAlert, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(LoadTimeout, ShowsBackAfterTheTimeoutAndStaysOpen) {
    PromptInfo info;
    info.timeout = GetParam().timeout;
    auto alert = open(info);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->textContent->string(), "请稍后...");
    EXPECT_FALSE(alert->buttonBack->isVisible());
    EXPECT_TRUE(waiting());

    // The two steps bracket the moment: for threeSeconds, Back is still hidden at 2900 ms and must
    // show at 3100 ms. The margin leaves room for the 50 ms tick.
    advance(GetParam().backAfterMs - 100);
    EXPECT_FALSE(alert->buttonBack->isVisible());
    advance(200);
    EXPECT_TRUE(alert->buttonBack->isVisible());
    EXPECT_FALSE(waiting());

    advance(60000);
    EXPECT_TRUE(alert->isOpen());
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), alert);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, LoadTimeout,
                         ::testing::Values(TimeoutCase{"default", std::nullopt, 10000},
                                           TimeoutCase{"threeSeconds", 3, 3000}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LoadAlert, WithCancelItShowsBackAtOnceAndWaitsForNothing) {
    int back = 0;
    PromptInfo info;
    info.enableCancel = true;
    info.content = "正在连接";
    info.backFun = [&back](const std::any&) { ++back; };
    auto alert = open(info);
    EXPECT_EQ(alert->textContent->string(), "正在连接");
    EXPECT_TRUE(alert->buttonBack->isVisible());
    EXPECT_FALSE(waiting());

    // The pop-in has to end before the tap aims at the button's centre; the second settle() lets
    // the shrink end, after which the alert has no parent.
    settle();
    tap(alert->buttonBack);
    settle();
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(alert->parent());
}

TEST_F(LoadAlert, FinishClosesTheLastOneWithoutCallbacksAndOtherwiseDoesNothing) {
    int callbacks = 0;
    prompts().finishLoadAlert();  // before any

    // A popup of another type lies below, so a finish that closed whatever is on top would show up
    // in the last checks.
    prompts().showTipAlert();
    PromptInfo info;
    info.backFun = [&callbacks](const std::any&) { ++callbacks; };
    auto alert = open(info);
    prompts().finishLoadAlert();
    // The wait and the open state end within the call itself; the node leaves its parent only
    // after the shrink.
    EXPECT_FALSE(waiting());
    EXPECT_FALSE(alert->isOpen());
    settle();
    EXPECT_FALSE(alert->parent());
    EXPECT_EQ(callbacks, 0);

    prompts().finishLoadAlert();  // after it has closed: the tip alert stays
    ASSERT_EQ(scene->nodeArray.size(), 1u);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), top<HCPromptTipAlert>());
}

TEST_F(LoadAlert, ClosedByTheBackKeyOrASceneChangeItsWaitStopsWithIt) {
    auto alert = open();
    backKey();
    settle();
    EXPECT_FALSE(waiting());
    // 11 s is past the 10 s default, so a delayed call left behind would have shown Back by now.
    advance(11000);
    EXPECT_FALSE(alert->buttonBack->isVisible());

    open();
    EXPECT_TRUE(waiting());
    services().HCUIManager().showScene("prompttest.OtherScene");
    // Checked with no frame in between: the wait must end during showScene itself.
    EXPECT_FALSE(waiting());
}

TEST_F(LoadAlert, AnOlderAlertClosingLeavesTheNewerOnesWait) {
    auto older = open();
    auto newer = open();
    ASSERT_NE(older, newer);
    newer->removeWithNode(HCPromptLoadAlert::viewClass().viewName());  // the upper one: newer
    scene->removeWithNode(HCPromptLoadAlert::viewClass().viewName());  // then older
    settle();
    EXPECT_FALSE(waiting());

    // Both alerts wait under the same key, so the older one's clean-up must not cancel a wait that
    // now belongs to the newer.
    older = open();
    newer = open();
    // The older alert leaves by itself (its owner removes it), the newer keeps its wait.
    older->removeFromParent();
    EXPECT_TRUE(waiting());
    // The 10 s default plus 100 ms of margin.
    advance(10100);
    EXPECT_TRUE(newer->buttonBack->isVisible());
}

}  // namespace
