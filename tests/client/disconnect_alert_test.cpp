// A connection lost in the hall: every way out of the disconnect alert leads to the login scene, the back
// key as well, so the player is never left in a scene whose connection is gone.
#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "engine/core/Director.h"
#include "recovery_fixture.h"

namespace {

using smstest::BindingTest;

struct WayOut {
    const char* name;
    const char* button;  // null: the back key
};

void PrintTo(const WayOut& c, std::ostream* os) {
    *os << c.name;
}

// TestWithParam derives from gtest's own Test, so the parameter comes in through
// WithParamInterface beside the existing fixture.
class DisconnectAlert : public BindingTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(DisconnectAlert, EveryWayOutShowsTheLoginScene) {
    host.injectEvent("ProxyServerDisconnect", 1);
    settle();
    ASSERT_EQ(promptKinds(), (std::vector<std::string>{"TipAlert"}));
    ASSERT_EQ(prompts->alerts.at(0).content, "您的网络连接已断开\xEF\xBC\x8C请检查您的网络并重新登陆~.");
    // The alert is taken from the manager's current node, so the cast also proves that it lies on
    // top of the binding popup.
    auto alert = std::dynamic_pointer_cast<ViewBase>(services().HCUIManager().HCCurrentNode());
    ASSERT_TRUE(alert);

    if (GetParam().button) {
        tap(alert->field(GetParam().button));
    } else {
        backKey();
    }
    // The clock moves on to let the scene change finish. The manager's scene name and the
    // Director's running scene are checked separately, as one could change without the other.
    advance(1000);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "login.HCLoginView");
    ASSERT_TRUE(engine::Director::get().runningScene());
    EXPECT_EQ(engine::Director::get().runningScene()->name(), "login.HCLoginView");
    EXPECT_FALSE(services().HCUIManager().HCCurrentNode()) << "the alert and the binding popup went with the hall";
}

INSTANTIATE_TEST_SUITE_P(Ways, DisconnectAlert,
                         ::testing::Values(WayOut{"BackKey", nullptr},
                                           WayOut{"Done", "Prompt_TipAlert_Button_Done"},
                                           WayOut{"Back", "Prompt_TipAlert_Button_Back"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The counterpart to the back key case above: on an alert opened with its own backFun, the key
// closes the alert without running that function. The popup beneath must be current again, still
// in the hall.
TEST_F(BindingTest, TheBackKeyOnAnOrdinaryAlertOnlyClosesIt) {
    PromptInfo info;
    info.content = "x";
    bool backRan = false;
    info.backFun = [&](const std::any&) { backRan = true; };
    prompts->showTipAlert(info, HCPromptCtrl::Alignment::Center);
    settle();
    backKey();
    settle();
    EXPECT_FALSE(backRan);
    EXPECT_EQ(services().HCUIManager().HCCurrentNode(), popup) << "the binding popup is on top again";
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "hall.HCHallView");
}

}  // namespace
