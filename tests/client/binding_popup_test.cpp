// The phone binding popup over the hall: its code request, its binding and the server's answers.
#include <ostream>

#include "app/HCSession.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/base/Log.h"
#include "recovery_fixture.h"
#include "support/CaseNames.h"

namespace {

using smstest::BindingTest;

// The popup is driven through its fields and buttons over a hall that is already connected, and
// the server's answers are handed in by the test. Each case then compares what was sent, the
// popup's texts, the session's score, the hall's fields and the recorded prompts. Time is advanced
// in milliseconds, and the code button's countdown starts at 60 s, so the elapsed time can be read
// from its label.
TEST_F(BindingTest, CodeRequestUsesType2OnTheHallsConnectionAndCountsDown) {
    popup->form().EditBoxPhone->setText(kPhone);
    tap(codeButton(*popup));
    EXPECT_EQ(connects(), 0u);
    const auto body = lastSent(0, 4, "logon.message.RequestVerifyCode");
    EXPECT_EQ(body.value("Type", 0), 2);
    EXPECT_EQ(body.value("MobilePhone", ""), kPhone);
    EXPECT_FALSE(codeButton(*popup)->isEnabled());

    // The server's answer to the request changes nothing here.
    host.inject(0, 4);
    advance(1000);
    EXPECT_EQ(codeLabel(*popup), "重发(59s)");
    EXPECT_EQ(disconnects(), 0u);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(BindingTest, ConfirmSendsTheBindingAfterTheRecoveryChecks) {
    // Only the code is missing, so the tip can come from no other check, and nothing may be sent
    // yet.
    fill(popup->form(), kPhone, "", kNewPass);
    tap(popup->field("Login_queding"));
    EXPECT_EQ(textOf(*popup, "Login_captchatip"), "请输入正确的验证码");
    EXPECT_TRUE(host.sentTo(1, 5).empty());

    advance(600);  // the hall lets a button through once in 0.5 s
    fill(popup->form(), kPhone, kCode, kNewPass);
    tap(popup->field("Login_queding"));
    const auto body = lastSent(1, 5, "logon.message.RequestBindMobile");
    EXPECT_EQ(body.value("MobilePhone", ""), kPhone);
    EXPECT_EQ(body.value("VerifyCode", ""), kCode);
    EXPECT_EQ(body.value("NewPass", ""), kNewPass);
    // The tip of the failed attempt is cleared by the one that passes.
    EXPECT_EQ(textOf(*popup, "Login_captchatip"), "");
    EXPECT_EQ(connects(), 0u);
}

TEST_F(BindingTest, BonusOf5000RaisesTheScoreAndUpdatesTheHallBeforeTheAlert) {
    engine::LogCapture log;
    fill(popup->form(), kPhone, kCode, kNewPass);
    // Starts the countdown, which the 3 s below take to 57, so the return to 60 after the binding
    // shows as a reset.
    tap(codeButton(*popup));
    advance(3000);
    tap(popup->field("Login_queding"));
    answerBinding(0, 5000);

    // The default is a 64-bit zero because value() returns the default's type; a plain 0 would
    // read the score as an int.
    EXPECT_EQ(session().HCUserInfo.value("Score", std::int64_t{0}), kGuestScore + 5000);
    EXPECT_EQ(session().HCUserInfo.value("NickName", ""), "游客1001");
    ASSERT_EQ(prompts->alerts.size(), 1u);
    const auto& alert = prompts->alerts[0];
    EXPECT_EQ(alert.content, "绑定手机成功,获得5000金币");
    // The alert's record holds the hall's score text and button state, which shows that the hall
    // was updated before the alert came.
    EXPECT_EQ(alert.hallScore, HCUtilsAide::numberToKW(kGuestScore + 5000));
    EXPECT_FALSE(alert.bindButtonVisible);
    EXPECT_EQ(promptKinds(), (std::vector<std::string>{"TipAward", "TipAlert"}));
    const PromptInfo& info = prompts->shown().back().info;
    EXPECT_EQ(info.title.value_or(""), "提示");
    EXPECT_TRUE(info.enableCancel.value_or(false));

    EXPECT_EQ(session().HCCaptchatDown, 60);
    // The popup leaves the stack at once, but its node stays attached until the closing has
    // settled.
    EXPECT_FALSE(onStack(popup));
    settle();
    EXPECT_FALSE(popup->parent());
    EXPECT_FALSE(log.contains(kNewPass));
    EXPECT_FALSE(log.contains(kCode));
}

// An empty text stands for a code that has no message of its own; the alert still comes, with
// empty content.
struct Refusal {
    int errorCode;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
    return out << "ErrorCode " << refusal.errorCode;
}

class BindingRefusals : public BindingTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BindingRefusals, AlertTheirTextAndLeaveThePopupAndScoreAlone) {
    fill(popup->form(), kPhone, kCode, kNewPass);
    tap(codeButton(*popup));
    advance(2000);
    tap(popup->field("Login_queding"));
    answerBinding(GetParam().errorCode, 0);
    advance(1000);

    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].content, GetParam().text);
    // The whole list is compared, so an award prompt next to the alert would fail here.
    EXPECT_EQ(promptKinds(), (std::vector<std::string>{"TipAlert"}));
    EXPECT_EQ(session().HCUserInfo.value("Score", std::int64_t{0}), kGuestScore);
    EXPECT_TRUE(hall->field("Hall_BandingPhone_Btn")->isVisible());
    EXPECT_TRUE(onStack(popup));
    EXPECT_EQ(popup->form().EditBoxCaptcha->text(), kCode);
    // 2 s before the answer and 1 s after it make 60 - 3 = 57: a refusal does not restart the
    // countdown.
    EXPECT_EQ(codeLabel(*popup), "重发(57s)");
}

INSTANTIATE_TEST_SUITE_P(Codes, BindingRefusals,
                         ::testing::Values(Refusal{1, "验证码过期"}, Refusal{2, "验证码错误"},
                                           Refusal{3, "该手机号已被绑定"},
                                           Refusal{4, "未知原因 绑定手机失败"}, Refusal{12, ""},
                                           Refusal{-1, ""}),
                         casenames::ByPrint());

// Closing takes the popup off the stack first and detaches it after the shrink. An answer between
// the two still counts, one after both does not.
TEST_F(BindingTest, AReplyDuringTheCloseShrinkIsAppliedAndOneAfterItChangesNothing) {
    fill(popup->form(), kPhone, kCode, kNewPass);
    tap(popup->field("Login_queding"));
    tap(popup->getResourceNode()->getChildByName("btnClose"));
    advance(100);  // inside the 200 ms shrink
    ASSERT_FALSE(onStack(popup));
    ASSERT_TRUE(popup->parent()) << "still shrinking";
    answerBinding(0, 5000);
    EXPECT_EQ(session().HCUserInfo.value("Score", std::int64_t{0}), kGuestScore + 5000);
    auto score = std::dynamic_pointer_cast<engine::ui::Text>(hall->field("Hall_Score_Text"));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->string(), HCUtilsAide::numberToKW(kGuestScore + 5000));
    EXPECT_FALSE(hall->field("Hall_BandingPhone_Btn")->isVisible());
    ASSERT_EQ(prompts->alerts.size(), 1u);
    EXPECT_EQ(prompts->alerts[0].content, "绑定手机成功,获得5000金币");

    settle();
    EXPECT_FALSE(popup->parent());
    // The same answer again: if it were still handled, the score would reach kGuestScore + 10000
    // and a second alert would appear.
    answerBinding(0, 5000);
    EXPECT_EQ(session().HCUserInfo.value("Score", std::int64_t{0}), kGuestScore + 5000) << "the model has stopped";
    EXPECT_EQ(prompts->alerts.size(), 1u);
}

}  // namespace
