// The recovery popup's confirm, the server's result codes, and the account login that follows success.
#include <cstring>
#include <ostream>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "recovery_fixture.h"
#include "support/CaseNames.h"

namespace {

using smstest::RecoveryTest;

struct RefusedEntry {
    // The first three members are typed into the popup. The last two name the tip to look at and
    // the text it must hold.
    const char* phone;
    const char* code;
    const char* password;
    const char* tipNode;
    const char* tip;
};

// The password is printed by its length, which also keeps similar rows apart: the third and fourth
// differ here only in 5 against 8 characters.
std::ostream& operator<<(std::ostream& out, const RefusedEntry& entry) {
    return out << entry.tipNode << " for " << entry.phone << (*entry.code ? " with a code" : "") << " and a "
               << std::strlen(entry.password) << "-character password";
}

// WithParamInterface adds the parameter without a second test base class, since RecoveryTest
// already derives from one.
class RecoveryConfirmChecks : public RecoveryTest, public ::testing::WithParamInterface<RefusedEntry> {};

TEST_P(RecoveryConfirmChecks, ShowTheFirstRefusalUnderItsBoxAndSendNothing) {
    const RefusedEntry& entry = GetParam();
    confirm(entry.phone, entry.code, entry.password);
    EXPECT_EQ(textOf(*popup, entry.tipNode), entry.tip);
    // The counts start at zero because open() cleared the host's records, so a refused entry must
    // leave them untouched.
    EXPECT_EQ(connects(), 0u);
    EXPECT_TRUE(host.sent().empty());
}

// The order of the checks shows in the rows. The first has a bad phone number, no code and a short
// password and gets the phone tip; the second, with a good number, gets the code tip; only with
// both filled does the password tip appear. A password of eight characters with a space in it gets
// the same text as one that is too short.
INSTANTIATE_TEST_SUITE_P(
    Entries, RecoveryConfirmChecks,
    ::testing::Values(RefusedEntry{"1380013800", "", "x", "Login_phonenumtip", "请输入正确的手机号"},
                      RefusedEntry{"13800138000", "", "x", "Login_captchatip", "请输入正确的验证码"},
                      RefusedEntry{"13800138000", "1", "abc12", "Login_passwordtip", "密码为6-18个字符"},
                      RefusedEntry{"13800138000", "1", "abc 1234", "Login_passwordtip", "密码为6-18个字符"},
                      // The earlier tips are emptied as their entries pass.
                      RefusedEntry{"13800138000", "1", "abc12", "Login_phonenumtip", ""}),
    casenames::ByPrint());

TEST_F(RecoveryTest, ConfirmSendsPhoneCodeAndNewPasswordOnANewConnection) {
    // A code of two characters goes through: confirm turns away an empty code but leaves a wrong
    // one to the server.
    confirm(kPhone, "12", kNewPass);
    EXPECT_EQ(session().HCLoginSendMsgType, HCLoginModel::FindPass);
    EXPECT_EQ(connects(), 1u);
    const auto body = lastSent(0, 5, "logon.message.RequestFindPass");
    EXPECT_EQ(body.value("MobilePhone", ""), kPhone);
    EXPECT_EQ(body.value("VerifyCode", ""), "12");
    EXPECT_EQ(body.value("NewPass", ""), kNewPass);
    // An accepted entry leaves all three tips empty.
    EXPECT_EQ(textOf(*popup, "Login_phonenumtip"), "");
    EXPECT_EQ(textOf(*popup, "Login_captchatip"), "");
    EXPECT_EQ(textOf(*popup, "Login_passwordtip"), "");
}

TEST_F(RecoveryTest, RemovingTheTickDisablesTheConfirmButNotTheCodeButton) {
    tap(popup->field("Login_choosebtn"));
    EXPECT_FALSE(popup->field("Login_choosesp")->isVisible());
    confirm();
    // All three boxes hold valid values at this point, so only the missing tick can have held the
    // request back.
    EXPECT_EQ(connects(), 0u);
    requestCode();
    EXPECT_EQ(connects(), 1u);

    tap(popup->field("Login_choosebtn"));
    EXPECT_TRUE(popup->field("Login_choosesp")->isVisible());
    confirm();
    // The first connect came from the code request and the second from this confirm. The confirm
    // made without the tick adds none, neither then nor later.
    EXPECT_EQ(connects(), 2u);
}

TEST_F(RecoveryTest, OnlyThePasswordBoxMasksWhatIsTyped) {
    fill(popup->form(), kPhone, kCode, kNewPass);
    EXPECT_EQ(popup->form().EditBoxPhone->shownText(), kPhone);
    EXPECT_EQ(popup->form().EditBoxCaptcha->shownText(), kCode);
    // Compares what is drawn, not what is held: the box's own text stays the typed password.
    EXPECT_NE(popup->form().EditBoxPwd->shownText(), kNewPass);
    EXPECT_EQ(popup->form().EditBoxPwd->maxLength(), 18);
    EXPECT_EQ(popup->form().EditBoxCaptcha->maxLength(), 6);
    EXPECT_EQ(popup->form().EditBoxPhone->maxLength(), 11);
    EXPECT_FALSE(popup->field("Login_phonenum")->isVisible());
}

TEST_F(RecoveryTest, UserNoticeOpensTheTipAlertWithTheInstruction) {
    tap(popup->field("Login_yonghuxuzhi"));
    ASSERT_EQ(prompts->shown().size(), 1u);
    const PromptInfo& info = prompts->shown()[0].info;
    EXPECT_EQ(info.title.value_or(""), "用户须知");
    // The expected text is read from the language table, so a change of wording there needs no
    // change here.
    EXPECT_EQ(info.content.value_or(""), services().Language().text("userInstruction"));
    // value_or turns an unset option into a failed comparison instead of an exception.
    EXPECT_EQ(info.confirmValue.value_or(""), "确认");
    EXPECT_TRUE(info.enableCancel.value_or(false));
}

struct Result {
    // Each error code is listed with everything it may show, so an empty tip is checked as
    // strictly as a filled one.
    int errorCode;
    const char* phoneTip;
    const char* captchaTip;
    const char* alert;  // nullptr: no alert
};

// The error code alone tells the rows apart, so it must differ in each of them.
std::ostream& operator<<(std::ostream& out, const Result& result) {
    return out << "ErrorCode " << result.errorCode;
}

// Every code runs through the same steps, so the rows differ only in what is shown.
class RecoveryResults : public RecoveryTest, public ::testing::WithParamInterface<Result> {};

TEST_P(RecoveryResults, ShowTheirTextAndKeepThePopupCounting) {
    const Result& result = GetParam();
    // The code request comes first so that a countdown is running when the answer arrives.
    requestCode();
    confirm();
    answerRecovery(result.errorCode);
    advance(2000);

    EXPECT_EQ(textOf(*popup, "Login_phonenumtip"), result.phoneTip);
    EXPECT_EQ(textOf(*popup, "Login_captchatip"), result.captchaTip);
    // Stops the test when the number of alerts is wrong, which guards the index 0 below.
    ASSERT_EQ(prompts->alerts.size(), result.alert ? 1u : 0u);
    if (result.alert) {
        EXPECT_EQ(prompts->alerts[0].content, result.alert);
    }
    EXPECT_TRUE(onStack(popup));
    EXPECT_EQ(popup->form().EditBoxPwd->text(), kNewPass);
    // requestCode and confirm take 50 ms each, so with the 2000 ms the clock stands at 2100 ms:
    // two ticks, and 60 - 2 = 58. A failed recovery neither stops the countdown nor restarts it.
    EXPECT_EQ(codeLabel(*popup), "重发(58s)");
    // No account login follows a failed recovery.
    EXPECT_TRUE(host.sentTo(0, 2).empty());
}

// Codes 1 to 3 write a tip, 4 opens an alert and 7 shows nothing at all, yet the popup stays open
// for every one of them.
INSTANTIATE_TEST_SUITE_P(Codes, RecoveryResults,
                         ::testing::Values(Result{1, "", "验证码过期", nullptr},
                                           Result{2, "", "验证码错误", nullptr},
                                           Result{3, "该手机号未被绑定", "", nullptr},
                                           Result{4, "", "", "未知原因 找回密码失败"},
                                           Result{7, "", "", nullptr}),
                         casenames::ByPrint());

TEST_F(RecoveryTest, SuccessClosesThePopupAndLogsInWithTheNewPasswordWhichOnlyThatLoginStores) {
    // Capturing starts before the first request, so the checks at the end cover the whole
    // exchange.
    engine::LogCapture log;
    requestCode();
    // Answers the code request, which ends that connection before confirm opens its own.
    host.inject(0, 4);
    confirm();
    // Taken after the confirm's connect, so any further one would come from the login.
    const std::size_t connectsBefore = connects();
    answerRecovery(0);

    EXPECT_EQ(session().HCCaptchatDown, 60);
    EXPECT_EQ(codeLabel(*popup), "发送验证码");
    EXPECT_FALSE(onStack(popup));
    EXPECT_EQ(session().HCLoginSendMsgType, HCLoginModel::LoginByAccount);
    // The login goes out on the connection that carried the recovery answer.
    EXPECT_EQ(connects(), connectsBefore);
    // This local hides the fixture's login scene of the same name for the rest of the test.
    const auto login = lastSent(0, 2, "logon.message.RequestLoginByAccount");
    EXPECT_EQ(login.value("MobilePhone", ""), kPhone);
    EXPECT_EQ(login.value("LoginPass", ""), kNewPass);
    // Nothing is stored before the login succeeds.
    EXPECT_FALSE(services().protectedSettings().has("AccountPwd"));

    // The successful login reply is what triggers both the storing of the account and the change
    // to the hall.
    host.inject(0, 2, "common.message.ReplyPlayerDetailInfo",
                {{"ErrorCode", 0}, {"UserID", 1001}, {"Score", 5}, {"MobilePhone", kPhone}});
    advance(500);
    EXPECT_EQ(services().HCUIManager().HCCurrentSceneName, "hall.HCHallView");
    EXPECT_EQ(services().settings().getString("Account"), kPhone);
    EXPECT_EQ(services().protectedSettings().getString("AccountPwd"), kNewPass);
    // The password is found in the protected store alone; the plain settings keep just the phone
    // number.
    EXPECT_FALSE(services().settings().has("AccountPwd"));

    // Neither the new password nor the code may appear in the log, from the first request to the
    // hall.
    EXPECT_FALSE(log.contains(kNewPass));
    EXPECT_FALSE(log.contains(kCode));
}

}  // namespace
