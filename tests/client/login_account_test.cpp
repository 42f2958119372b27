// The account login popup: its checks and tips, the login it hands to the scene's model, and what a
// successful account login keeps, and where.
#include <gtest/gtest.h>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "login_fixture.h"
#include "support/CaseNames.h"

namespace logintest {
namespace {

// Leaves each test with the popup open over a loaded login scene. The steps depend on their order:
// the host is told to answer connects before the scene is entered, the load is brought to its end
// before the button is touched, and the pop-in runs out before the popup is used.
class AccountPopup : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        host.setAnswerConnects(true);
        login = enterLogin();
        host.injectLoadProcess(101);
        login->touchUp(login->field("Login_BtnAccountLogin"));
        host.advanceFrames(30);  // the pop-in
        // The scene holds the popup weakly. This shared pointer keeps the object alive, so a test
        // can still question it after it has been closed.
        popup = std::dynamic_pointer_cast<HCAccountLogin>(login->AccountLogonView.lock());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use popup
        // unchecked.
        ASSERT_TRUE(popup);
    }
    // Goes the user's way, through the edit boxes and the confirm button, then runs one frame so
    // that the effects of the touch can be seen.
    void confirm(const std::string& phone, const std::string& password) {
        popup->EditBoxPhone->setText(phone);
        popup->EditBoxPwd->setText(password);
        popup->touchUp(popup->field("Login_AccountLoginBtn"));
        host.advanceFrames(1);
    }
    std::string accountTip() const { return text(*popup, "Login_TextAccountTip"); }
    std::string pwdTip() const { return text(*popup, "Login_TextPwdTip"); }

    std::shared_ptr<HCLoginView> login;
    std::shared_ptr<HCAccountLogin> popup;
};

TEST_F(AccountPopup, EditBoxesTakeThePlacesOfTheHiddenFieldsAndMaskThePassword) {
    ASSERT_TRUE(popup->EditBoxPhone && popup->EditBoxPwd);
    EXPECT_FALSE(popup->field("Login_Account")->isVisible());
    EXPECT_FALSE(popup->field("Login_TextPwd")->isVisible());
    EXPECT_EQ(popup->EditBoxPhone->position(), popup->field("Login_Account")->position());
    EXPECT_EQ(popup->EditBoxPwd->position(), popup->field("Login_TextPwd")->position());
    // Eleven is the length of a mobile number, and 18 is the upper limit that the password tip
    // names.
    EXPECT_EQ(popup->EditBoxPhone->maxLength(), 11);
    EXPECT_EQ(popup->EditBoxPwd->maxLength(), 18);
    EXPECT_EQ(popup->EditBoxPwd->inputFlag(), engine::ui::EditBoxInputFlag::Password);
    popup->EditBoxPwd->setText("abc123");
    // shownText() is what appears on screen, so the typed password must not be found in it.
    EXPECT_EQ(popup->EditBoxPwd->shownText().find("abc123"), std::string::npos);
    EXPECT_EQ(accountTip(), "");
    EXPECT_EQ(pwdTip(), "");
}

// Each case gives the expected text of both tips; an empty string means that the tip must stay
// empty, not that it goes unchecked.
struct EntryCase {
    const char* name;
    const char* phone;
    const char* password;
    const char* accountTip;
    const char* pwdTip;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}
class AccountEntry : public AccountPopup, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(AccountEntry, RefusedEntriesShowTheirTipAndSendNothing) {
    const EntryCase& c = GetParam();
    confirm(c.phone, c.password);
    EXPECT_EQ(accountTip(), c.accountTip);
    EXPECT_EQ(pwdTip(), c.pwdTip);
    // A refusal must happen before any network step: no connect, no message and no wait spinner.
    EXPECT_EQ(connects(), 0u);
    EXPECT_TRUE(host.sent().empty());
    EXPECT_FALSE(spinnerUp());
    // The lower-case key keeps whatever was typed, even a refused entry. The capitalised Account
    // is a different key, written after a successful login.
    EXPECT_EQ(settings->getString("account"), c.phone) << "the desktop keeps the number before any check";
}
// Each case breaks one rule. "1380013800a" has the right length of eleven, so only its letter is
// wrong; "abc12" is one short of the minimum of six; "abc_123" has a good length of seven and is
// refused for the underscore, under the same tip as a wrong length.
INSTANTIATE_TEST_SUITE_P(
    Entries, AccountEntry,
    ::testing::Values(EntryCase{"TenDigits", "1380013800", "abc123", "请输入正确的手机号", ""},
                      EntryCase{"ALetterAmongElevenCharacters", "1380013800a", "abc123", "请输入正确的手机号",
                                ""},
                      EntryCase{"FiveCharacterPassword", "13800138000", "abc12", "", "密码为6-18个字符"},
                      EntryCase{"PunctuationInPassword", "13800138000", "abc_123", "", "密码为6-18个字符"}),
    CaseName());

// The number is checked first, and a bad one ends the check there. With "123" the password
// "abc123" is good but is never looked at, so the tip left by "abc" stays until an entry passes
// both checks.
TEST_F(AccountPopup, ARefusedNumberLeavesThePasswordTipAndAGoodEntryEmptiesBoth) {
    confirm("13800138000", "abc");
    ASSERT_EQ(pwdTip(), "密码为6-18个字符");
    confirm("123", "abc123");
    EXPECT_EQ(accountTip(), "请输入正确的手机号");
    EXPECT_EQ(pwdTip(), "密码为6-18个字符");

    confirm("13800138000", "abc123");
    EXPECT_EQ(accountTip(), "");
    EXPECT_EQ(pwdTip(), "");
    EXPECT_EQ(session().HCLoginSendMsgType, HCLoginModel::LoginByAccount);
    EXPECT_TRUE(spinnerUp());
    // decodeSent also expects exactly one message on this pair, so the two refused entries before
    // it sent nothing.
    EXPECT_EQ(decodeSent(2, "logon.message.RequestLoginByAccount"),
              (ordered_json{{"MobilePhone", "13800138000"}, {"LoginPass", "abc123"}}));
}

TEST_F(AccountPopup, WrongPasswordAlertsOverThePopupWhichKeepsWhatWasTyped) {
    confirm("13800138000", "abc123");
    // A reply with ErrorCode 1 and no player fields, on the same sub as the account request.
    reply(2, player(1));
    EXPECT_EQ(scene(), kLogin);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].info.content, "密码错误");
    EXPECT_TRUE(popup->parent());
    EXPECT_EQ(popup->EditBoxPhone->text(), "13800138000");
    // Nothing is kept until a login succeeds, so neither the number nor the password may be in its
    // store yet.
    EXPECT_FALSE(settings->has("Account"));
    EXPECT_FALSE(services().protectedSettings().has("AccountPwd"));
}

TEST_F(AccountPopup, SuccessKeepsThePasswordOnlyInTheProtectedStoreAndNeverLogsIt) {
    // The capture starts before anything is typed, so it covers the request, the reply and the
    // scene change.
    engine::LogCapture log;
    confirm("13800138000", "s3cretPw");
    reply(2, player());

    ASSERT_EQ(scene(), kHall);
    EXPECT_FALSE(popup->parent()) << "the scene change closes the popup";
    // The number goes to the ordinary settings and the password to the protected ones. The check
    // that the ordinary store has no AccountPwd guards against a copy written to both.
    EXPECT_EQ(settings->getString("Account"), "13800138000");
    EXPECT_EQ(services().protectedSettings().getString("AccountPwd"), "s3cretPw");
    EXPECT_FALSE(settings->has("AccountPwd"));
    EXPECT_EQ(host.calls().count("HCHostBridge", "automaticSingle"), 1u);
    EXPECT_FALSE(log.contains("s3cretPw"));
    EXPECT_FALSE(log.contains(HCConfig::defaultPassWord()));
}

// No button is touched here: the stored account alone starts the login. It must be in both stores
// before loadedLogin(), because the login scene acts on it by itself once loaded.
TEST_F(LoginTest, StoredAccountLogsInAtTheNextStartWithoutTheDefaultPasswordInTheLog) {
    engine::LogCapture log;
    settings->setString("Account", "13800138000");
    services().protectedSettings().setString("AccountPwd", "s3cretPw");
    // A guest is stored as well, to show that the account is the one used, with the reply on sub
    // 2, and that the guest's entry is not overwritten.
    settings->setString("YouKeLogin", "guest");
    loadedLogin();
    host.advanceFrames(1);
    reply(2, player());
    EXPECT_EQ(scene(), kHall);
    EXPECT_EQ(settings->getString("YouKeLogin"), "guest") << "an account login leaves the guest";
    EXPECT_FALSE(log.contains("s3cretPw"));
}

TEST_F(LoginTest, GuestLoginLogsNoDefaultPassword) {
    engine::LogCapture log;
    loadedLogin();
    auto view = std::dynamic_pointer_cast<HCLoginView>(services().HCUIManager().HCCurrentScene());
    view->touchUp(view->field("Login_BtnFastLogin"));
    host.advanceFrames(1);
    // The guest request goes out on sub 0, not on the account's sub 2. Asserting that it was sent
    // keeps the log check below from passing merely because no login took place.
    ASSERT_EQ(host.sentTo(0, 0).size(), 1u);
    EXPECT_FALSE(log.contains(HCConfig::defaultPassWord()));
}

}  // namespace
}  // namespace logintest
