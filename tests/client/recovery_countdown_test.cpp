// The recovery popup's code request and the SMS countdown it starts.
#include "app/HCSession.h"
#include "recovery_fixture.h"

namespace {

using smstest::RecoveryTest;

TEST_F(RecoveryTest, CodeButtonCountsDownOnceASecondAndComesBackAt61Seconds) {
    // The times are absolute, counted from the tap, not from the previous checkpoint.
    struct Checkpoint {
        std::int64_t atMs;
        const char* label;
        bool enabled;
    };
    // After n whole seconds the label shows 60 - n: 59 at 1000 ms, 58 at 2000 ms, 0 at 60000 ms.
    // The button stays disabled for one more second at 0 and comes back at 61000 ms.
    const Checkpoint checkpoints[] = {
        {950, "发送验证码", false},  // disabled at once, the label changes at the first tick
        {1000, "重发(59s)", false}, {2000, "重发(58s)", false},  {60000, "重发(0s)", false},
        {60950, "重发(0s)", false}, {61000, "发送验证码", true}, {70000, "发送验证码", true},
    };
    // Typed and tapped directly, because requestCode advances the clock by 50 ms and would shift
    // every checkpoint.
    popup->form().EditBoxPhone->setText(kPhone);
    tap(codeButton(*popup));
    std::int64_t now = 0;
    for (const Checkpoint& point : checkpoints) {
        // Only the difference is advanced, for example 1000 - 950 = 50 ms for the second
        // checkpoint.
        advance(point.atMs - now);
        now = point.atMs;
        SCOPED_TRACE(point.atMs);
        EXPECT_EQ(codeLabel(*popup), point.label);
        EXPECT_EQ(codeButton(*popup)->isEnabled(), point.enabled);
    }
    // The counter is back at its starting value, ready for the next request.
    EXPECT_EQ(session().HCCaptchatDown, 60);
}

TEST_F(RecoveryTest, CodeRequestGoesOutWithType1OnAConnectionThatEndsWithTheAnswer) {
    requestCode();
    EXPECT_EQ(session().HCLoginSendMsgType, HCLoginModel::VerifyCode);
    ASSERT_EQ(connects(), 1u);
    // The assertion above guards this index: without a recorded connect there would be no element
    // 0.
    EXPECT_EQ(host.calls().to("HCHostBridge", "connectProxyServer")[0].args[0], "");
    const auto body = lastSent(0, 4, "logon.message.RequestVerifyCode");
    EXPECT_EQ(body.value("Type", 0), 1);
    EXPECT_EQ(body.value("MobilePhone", ""), kPhone);

    // The answer carries no body. Its arrival alone ends the connection and shows no prompt.
    host.inject(0, 4);
    EXPECT_EQ(disconnects(), 1u);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(RecoveryTest, RefusedPhoneNumberSendsNothingAndStartsNoCountdown) {
    // The refused numbers are an empty one, one with ten digits, one ending in a letter and one
    // with a space inside.
    for (const char* phone : {"", "1380013800", "1380013800a", "138 0013800"}) {
        SCOPED_TRACE(phone);
        requestCode(phone);
        EXPECT_EQ(textOf(*popup, "Login_phonenumtip"), "请输入正确的手机号");
        EXPECT_EQ(connects(), 0u);
        EXPECT_TRUE(codeButton(*popup)->isEnabled());
        EXPECT_EQ(codeLabel(*popup), "发送验证码");
    }
    // A valid number then empties the tip and makes the first connect, which shows that the
    // refusals left nothing blocked.
    requestCode();
    EXPECT_EQ(textOf(*popup, "Login_phonenumtip"), "");
    EXPECT_EQ(connects(), 1u);
}

TEST_F(RecoveryTest, SecondTouchDuringTheCountdownDoesNothing) {
    requestCode();
    advance(5000);
    tap(codeButton(*popup));
    advance(1000);
    // The clock stands at 50 + 5000 + 1000 = 6050 ms after the request, so six ticks have passed
    // and 54 is due. A restart by the second touch would show 59.
    EXPECT_EQ(connects(), 1u);
    EXPECT_EQ(codeLabel(*popup), "重发(54s)");
}

TEST_F(RecoveryTest, ClosingResetsTheCountdownSoAReopenedPopupMayAskAtOnce) {
    requestCode();
    advance(10000);
    ASSERT_EQ(codeLabel(*popup), "重发(50s)");
    tap(popup->getResourceNode()->getChildByName("btnClose"));
    settle();
    // The test's own pointer keeps the popup alive, so its missing parent shows that it has left
    // the scene.
    EXPECT_FALSE(popup->parent());
    EXPECT_EQ(session().HCCaptchatDown, 60);

    popup = open();
    EXPECT_EQ(codeLabel(*popup), "发送验证码");
    EXPECT_TRUE(codeButton(*popup)->isEnabled());
    requestCode();
    // One and not two, because open() clears the recorded calls before this second request.
    EXPECT_EQ(connects(), 1u);
    advance(1000);
    EXPECT_EQ(codeLabel(*popup), "重发(59s)");
}

// The two popups overlap on purpose. open() is not used for the second one, since its 400 ms wait
// would let the first finish its 0.2 s shrink.
TEST_F(RecoveryTest, ReopeningWhileTheOldPopupShrinksStillStartsAFullCountdown) {
    requestCode();
    advance(10000);
    tap(popup->getResourceNode()->getChildByName("btnClose"));
    auto closing = popup;
    // The old popup has not left the scene yet when the new one asks for a code.
    auto fresh = std::dynamic_pointer_cast<HCFindPassWord>(
        login->showWithNode(HCFindPassWord::viewClass().viewName()));
    login->FindPwdView = fresh;
    fresh->form().EditBoxPhone->setText(kPhone);
    advance(50);
    // 50 ms into the shrink the old popup must still be in the scene, otherwise the overlap under
    // test never happens.
    ASSERT_TRUE(closing->parent());
    fresh->touchUp(fresh->field("Login_getcaptcha"));
    settle();
    ASSERT_FALSE(closing->parent());
    // Together with settle() this makes 400 + 600 = 1000 ms since the request, exactly the first
    // tick. Had the old popup's removal stopped the new countdown, the label would not read 59.
    advance(600);
    EXPECT_EQ(codeLabel(*fresh), "重发(59s)");
}

}  // namespace
