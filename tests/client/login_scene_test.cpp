// The login scene against the test host: the first visit's load, the automatic and fast guest logins, the
// login replies, later visits and the Android key rule.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "app/HCApp.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/store/KeyValueStore.h"
#include "login_fixture.h"
#include "support/CaseNames.h"

namespace logintest {
namespace {

// Drives the login scene through a scripted host and checks its effects in three places: the nodes
// on screen, the stored settings, and the calls and messages the host recorded. A login passes
// through fixed stages: the end of the load or a pressed button asks for a connection, the host's
// ready message releases the pending request, and the reply decides whether the hall takes over. A
// test of a later stage therefore has to run the earlier ones first, mostly through the fixture's
// helpers. Where one rule has several inputs, a table of cases feeds a parameterised suite, so a
// new input needs only a new row.
struct LoadCase {
    const char* name;
    // Injected in this order, one call for each value, so a row can also show what a report does
    // after the load has ended.
    std::vector<double> reports;
    const char* percentText;
    float bar;
    bool loaded;  // the login panel replaced the load panel
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}
class LoginLoad : public LoginTest, public ::testing::WithParamInterface<LoadCase> {};

// The text and the bar keep the last report that was not above a hundred. With {30, 101, 60, 102}
// the 30 is shown, 101 ends the load without being shown itself, and 60 and 102 come too late,
// which leaves "30%" and 30.
TEST_P(LoginLoad, ProgressMovesTheBarUntilAReportAboveAHundredEndsTheLoad) {
    auto view = enterLogin();
    for (double percent : GetParam().reports)
        host.injectLoadProcess(percent);
    EXPECT_EQ(text(*view, "Login_Text"), GetParam().percentText);
    EXPECT_FLOAT_EQ(node<engine::ui::LoadingBar>(*view, "Login_LoadingBar")->percent(), GetParam().bar);
    EXPECT_EQ(visible(*view, "Login_panelLogin"), GetParam().loaded);
    EXPECT_EQ(visible(*view, "Login_panelLoad"), !GetParam().loaded);
    // The flag stays set for as long as the load panel is up and is cleared by the same report
    // that swaps the panels.
    EXPECT_EQ(session().HCFirstInGame, !GetParam().loaded);
}
// The limit is strict: 100 is still progress and keeps the load panel, while 101 ends the load.
INSTANTIATE_TEST_SUITE_P(
    Reports, LoginLoad,
    ::testing::Values(LoadCase{"Part", {10, 40}, "40%", 40, false},
                      LoadCase{"ExactlyHundredStillLoads", {90, 100}, "100%", 100, false},
                      LoadCase{"AboveHundredEnds", {100, 101}, "100%", 100, true},
                      LoadCase{"ReportsAfterTheEndChangeNothing", {30, 101, 60, 102}, "30%", 30, true}),
    CaseName());

TEST_F(LoginTest, SceneShowsVersionATipAndStartsUnconnected) {
    auto view = enterLogin();
    EXPECT_EQ(text(*view, "Login_Ver"), "v1.0.0");
    const std::string tip = text(*view, "Login_Tips");
    bool known = false;
    // The tip keys count from 1, so the loop includes kTipCount. Whichever tip the scene picked is
    // accepted, as long as the language table holds it.
    for (int n = 1; n <= HCLoginView::kTipCount; ++n)
        known = known || tip == services().Language().text("tips" + std::to_string(n));
    EXPECT_TRUE(known) << tip;
    // Entering the scene drops the proxy connection and asks for the address once each, before any
    // login is attempted.
    EXPECT_EQ(host.calls().count("HCHostBridge", "disconnectProxyServer"), 1u);
    EXPECT_EQ(host.calls().count("HCHostBridge", "requestIP"), 1u);
    EXPECT_FALSE(session().HCSMWork);
    EXPECT_TRUE(session().LogonJumpHall);
}

struct StoredCase {
    const char* name;
    const char* account;
    const char* accountPwd;
    const char* guest;
    // Sub command under main command 0. Since 0 is itself a request, the guest registration, a row
    // that sends nothing needs a negative value.
    int sentSub;  // -1: nothing is sent
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}
class AutomaticLogin : public LoginTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(AutomaticLogin, StoredIdentityChoosesTheRequestSentOnceTheConnectionIsReady) {
    const StoredCase& c = GetParam();
    // Empty strings are not written, so such a key stays absent instead of being stored empty. The
    // password goes to the protected settings, unlike the account and the guest.
    if (*c.account) settings->setString("Account", c.account);
    if (*c.accountPwd) services().protectedSettings().setString("AccountPwd", c.accountPwd);
    if (*c.guest) settings->setString("YouKeLogin", c.guest);

    loadedLogin();
    EXPECT_TRUE(host.sent().empty()) << "nothing goes out before the host's ready message";
    host.advanceFrames(1);  // the host answers the connect

    // Without a usable identity not even a connection is asked for. The return also keeps this row
    // away from the checks below, which need a sent message.
    if (c.sentSub < 0) {
        EXPECT_EQ(connects(), 0u);
        EXPECT_TRUE(host.sent().empty());
        EXPECT_FALSE(spinnerUp());
        return;
    }
    EXPECT_EQ(connects(), 1u);
    EXPECT_TRUE(spinnerUp());
    ASSERT_EQ(host.sent().size(), 1u);
    EXPECT_EQ(host.sent()[0].mainCmd, 0);
    EXPECT_EQ(host.sent()[0].subCmd, c.sentSub);
    // Only the account request is compared in full here; the guest registration has a test of its
    // own for its fields.
    if (c.sentSub == 2) {
        EXPECT_EQ(decodeSent(2, "logon.message.RequestLoginByAccount"),
                  (ordered_json{{"MobilePhone", c.account}, {"LoginPass", c.accountPwd}}));
    }
}
// An account counts only together with its password. The phone number alone gives way to the guest
// "uuid-1" and sends sub command 0, and with no guest stored either it sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Stored, AutomaticLogin,
    ::testing::Values(StoredCase{"Nothing", "", "", "", -1}, StoredCase{"Guest", "", "", "uuid-1", 0},
                      StoredCase{"AccountWinsOverGuest", "13800138000", "abc123", "uuid-1", 2},
                      StoredCase{"AccountWithoutPasswordFallsBackToGuest", "13800138000", "", "uuid-1", 0},
                      StoredCase{"AccountWithoutPasswordAlone", "13800138000", "", "", -1}),
    CaseName());

TEST_F(LoginTest, GuestRegistrationCarriesTheDeviceChannelAndDefaultPassword) {
    loadedLogin();
    std::set<int> faces;
    // Enough rounds to see every face: if the three are drawn evenly, the chance that one is
    // missing after 40 draws is about 3 * (2/3)^40, below one in a million.
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Emptied in each round so that the body read below is the one this round's ready message
        // caused.
        host.clearSent();
        host.injectReady();  // a reconnection repeats the pending request
        const ordered_json body = decodeSent(0, "logon.message.RequestFastRegister");
        EXPECT_EQ(body.value("Gender", 0), 2);
        // The expected nickname is empty, so the fallback has to be something else for a missing
        // field to fail.
        EXPECT_EQ(body.value("NickName", "?"), "");
        EXPECT_EQ(body.value("ThirdSpreaderID", 0), 9);
        EXPECT_EQ(body.value("SpreaderID", ""), "20002");
        EXPECT_EQ(body.value("Account", ""), services().UUID);
        EXPECT_EQ(body.value("MachineID", ""), services().UUID);
        EXPECT_EQ(body.value("LoginPass", ""), HCConfig::defaultPassWord());
        EXPECT_EQ(body.value("InsurePass", ""), HCConfig::defaultPassWord());
        faces.insert(body.value("FaceID", 0));
    }
    EXPECT_EQ(faces, (std::set<int>{1, 2, 3})) << "a face is drawn afresh at each send";
    // Account and MachineID fall back to an empty string above, so an empty UUID would let missing
    // fields pass unnoticed.
    EXPECT_FALSE(services().UUID.empty());
}

TEST_F(LoginTest, GuestRegistrationSendsThePasswordSetForTheInstallation) {
    ::setenv("HALL_DEFAULT_PASSWORD", "604217", 1);
    // Capturing starts before the login, so the check on the password covers whatever is logged
    // from entering the scene to the repeated registration.
    engine::LogCapture log;
    loadedLogin();
    host.clearSent();
    host.injectReady();
    const ordered_json body = decodeSent(0, "logon.message.RequestFastRegister");
    ::unsetenv("HALL_DEFAULT_PASSWORD");
    // The variable is already unset here, so these values come from the body sent while it was
    // set, and later tests in the process start without it.
    EXPECT_EQ(body.value("LoginPass", ""), "604217");
    EXPECT_EQ(body.value("InsurePass", ""), "604217");
    EXPECT_FALSE(log.contains("604217"));
    // The password is looked up at each call. Had the first result been kept, this would still
    // give "604217".
    EXPECT_NE(HCConfig::defaultPassWord(), "604217") << "unset again: the build's default";
}

TEST_F(LoginTest, FastLoginStoresTheGuestAndEntersTheHallWithThePlayer) {
    // A complete account would win in an automatic login. Storing one here shows that the button
    // sends the guest request regardless.
    settings->setString("Account", "13800138000");
    services().protectedSettings().setString("AccountPwd", "abc123");
    host.setAnswerConnects(true);
    auto view = enterLogin();
    view->touchUp(view->field("Login_BtnFastLogin"));
    // The fallback "?" tells a stored empty address from a key that was never written.
    EXPECT_EQ(settings->getString("ip", "?"), "") << "stored before any reply";
    host.advanceFrames(1);
    ASSERT_EQ(host.sentTo(0, 0).size(), 1u);

    reply(0, player());
    EXPECT_EQ(settings->getString("YouKeLogin"), services().UUID);
    EXPECT_EQ(settings->getString("Account"), "13800138000") << "a guest login leaves the account";
    ASSERT_EQ(host.calls().count("HCHostBridge", "automaticSingle"), 1u);
    // The first argument is the same channel value the registration sends as SpreaderID.
    EXPECT_EQ(host.calls().to("HCHostBridge", "automaticSingle")[0].args,
              (std::vector<host::HostValue>{"20002", "100001"}));
    // The one call dates from entering the login scene; moving on to the hall must not add a
    // second.
    EXPECT_EQ(host.calls().count("HCHostBridge", "disconnectProxyServer"), 1u) << "the hall keeps it";

    ASSERT_EQ(scene(), kHall);
    EXPECT_TRUE(session().HCSMWork);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(text(*services().HCUIManager().HCCurrentScene(), "Hall_UserName_Text"), "游客100001");
    EXPECT_EQ(text(*services().HCUIManager().HCCurrentScene(), "Hall_Score_Text"), "12.34万");
    EXPECT_TRUE(visible(*services().HCUIManager().HCCurrentScene(), "Hall_BandingPhone_Btn"));
    ASSERT_TRUE(services().HCUtilsAide().currentSwitch());
    EXPECT_FALSE(services().HCUtilsAide().currentSwitch()->at("by"));
}

TEST_F(LoginTest, ALoginDuringTheSplashFadeLeavesTheHallFreeOfTheSpinner) {
    settings->setString("YouKeLogin", "guest");
    host.setAnswerConnects(true);
    services().HCApp().run();
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kLogin);
    host.injectLoadProcess(101);  // well inside the two-second fade
    host.advanceFrames(1);
    reply(0, player());
    EXPECT_EQ(scene(), kHall);

    // Runs past the end of the fade, so whatever its completion does has happened before the
    // checks below. A fade that put the login scene back or left input blocked would fail there.
    host.advance(2500);
    ASSERT_EQ(engine::Director::get().runningScene()->name(), kHall);
    EXPECT_FALSE(spinnerUp());
    EXPECT_TRUE(engine::Director::get().acceptsInput());
}

struct RefusalCase {
    int code;
    const char* alert;  // "": none
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << "ErrorCode " << c.code;
}
class RefusedLogin : public LoginTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedLogin, ExplainsCodesOneToNineAndKeepsTheScene) {
    // Differs from the device's own UUID, so a refusal that stored the guest as a success does
    // would be noticed.
    settings->setString("YouKeLogin", "old-guest");
    loadedLogin();
    host.advanceFrames(1);
    services().HCUtilsAide().modeSwitch(0);  // the previous player's switches
    // The mask has to reach the switches although the login fails, which is why the reply carries
    // one beside the error code.
    reply(0, {{"ErrorCode", GetParam().code}, {"ServerMask", 1}});

    EXPECT_EQ(scene(), kLogin);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(settings->getString("YouKeLogin"), "old-guest");
    EXPECT_EQ(host.calls().count("HCHostBridge", "automaticSingle"), 0u);
    // No row uses code 0, so a record without the field fails instead of matching the fallback.
    EXPECT_EQ(session().HCUserInfo.value("ErrorCode", 0), GetParam().code)
        << "a refusal still replaces the record";
    EXPECT_FALSE(services().HCUtilsAide().currentSwitch()->at("shz")) << "and the switches";

    const auto shown = alerts();
    if (!*GetParam().alert) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "TipAlert");
    EXPECT_EQ(shown[0].info.title, "提示");
    EXPECT_EQ(shown[0].info.confirmValue, "确认");
    EXPECT_EQ(shown[0].info.enableCancel, true);
    EXPECT_EQ(shown[0].info.content, GetParam().alert);
}
// The rows cover both ends of the explained range: 1 and 9 have a text, while 10 and -1 lie
// outside it and raise no alert.
INSTANTIATE_TEST_SUITE_P(Codes, RefusedLogin,
                         ::testing::Values(RefusalCase{1, "密码错误"}, RefusalCase{2, "重复登录"},
                                           RefusalCase{8, "未绑定手机"},
                                           RefusalCase{9, "其他未知错误 重新尝试"}, RefusalCase{10, ""},
                                           RefusalCase{-1, ""}),
                         casenames::ByPrint());

TEST_F(LoginTest, ReturningFromTheHallShowsThePanelUnderTheSpinnerWithoutLoggingIn) {
    settings->setString("YouKeLogin", "guest");
    loadedLogin();
    host.advanceFrames(1);
    reply(0, player());
    ASSERT_EQ(scene(), kHall);
    // Cleared after the hall is reached, so the counts below cover the way back alone.
    host.clearCalls();
    host.clearSent();

    backKey();  // closes the hall's phone-binding offer to the guest
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kHall);
    // The first press was used up by the offer and left the hall in place; it takes this second
    // one to leave.
    backKey();
    host.advanceFrames(2);
    ASSERT_EQ(scene(), kLogin);
    auto view = std::dynamic_pointer_cast<HCLoginView>(services().HCUIManager().HCCurrentScene());
    ASSERT_TRUE(view);
    EXPECT_FALSE(session().HCSMWork);
    EXPECT_EQ(host.calls().count("HCHostBridge", "disconnectProxyServer"), 1u);
    EXPECT_TRUE(spinnerUp());
    EXPECT_TRUE(visible(*view, "Login_panelLogin"));
    EXPECT_FALSE(visible(*view, "Login_panelLoad"));

    // On a later visit the reports no longer drive the bar: 50 leaves the text at "0%". The report
    // above a hundred still matters, because it takes the spinner down, but it starts no login
    // although a guest is stored.
    host.injectLoadProcess(50);
    EXPECT_EQ(text(*view, "Login_Text"), "0%");
    host.injectLoadProcess(101);
    host.advanceFrames(2);
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(connects(), 0u);
    EXPECT_TRUE(host.sent().empty());
    // The setting began as "guest"; the successful reply replaced it with the UUID, and going back
    // does not erase it.
    EXPECT_EQ(settings->getString("YouKeLogin"), services().UUID)
        << "the stored identity stays for the next start";
}

struct AddressCase {
    const char* name;
    std::optional<engine::Vec2> fieldAt;  // none: where the layout puts it
    const char* connectedTo;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}
class TestAddress : public LoginTest, public ::testing::WithParamInterface<AddressCase> {};

// The typed address is handed to the connection only when the field has been moved into view, yet
// it is stored in every row.
TEST_P(TestAddress, CountsOnlyWhileTheFieldStandsOnScreen) {
    auto view = enterLogin();
    auto field = node<engine::ui::TextField>(*view, "Login_TxtIP");
    field->setString("127.0.0.1:7000");
    if (GetParam().fieldAt) field->setPosition(*GetParam().fieldAt);
    view->touchUp(view->field("Login_BtnFastLogin"));
    // No frame is advanced in between, so the press itself must ask for the connection.
    ASSERT_EQ(connects(), 1u);
    EXPECT_EQ(host.calls().to("HCHostBridge", "connectProxyServer")[0].args,
              (std::vector<host::HostValue>{GetParam().connectedTo, HCLoginModel::kConnectMode}));
    EXPECT_EQ(settings->getString("ip"), "127.0.0.1:7000");
}
// A field at x 0.5 is still treated as off the screen, while one at x 100 counts.
INSTANTIATE_TEST_SUITE_P(Places, TestAddress,
                         ::testing::Values(AddressCase{"BelowTheScreen", std::nullopt, ""},
                                           AddressCase{"OnTheLeftEdge", engine::Vec2{0.5f, 200}, ""},
                                           AddressCase{"OnScreen", engine::Vec2{100, 100}, "127.0.0.1:7000"}),
                         CaseName());

TEST_F(LoginTest, StoredAddressFillsTheFieldAtTheNextVisit) {
    // Has to be stored before the scene is entered, since that is when the field is filled.
    settings->setString("ip", "10.0.0.2");
    auto view = enterLogin();
    EXPECT_EQ(node<engine::ui::TextField>(*view, "Login_TxtIP")->string(), "10.0.0.2");
}

struct KeyCase {
    const char* name;
    host::Platform platform;
    bool spinner;
    bool exits;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}
class LoginKeys : public LoginTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LoginKeys, AnyKeyPressQuitsOnAndroidUnlessTheSpinnerIsUp) {
    // Set before entering, so that the scene sees the platform from its first step.
    host.setPlatform(GetParam().platform);
    enterLogin();
    if (GetParam().spinner) services().HCUtilsEffect().waitLoad();
    engine::Director::get().dispatchKey(engine::KeyCode::Enter, true);
    // The quit must show both as the activity call and as the host's exit flag, or as neither.
    EXPECT_EQ(host.calls().count("AppActivity", "exitGame"), GetParam().exits ? 1u : 0u);
    EXPECT_EQ(host.exitRequested(), GetParam().exits);
}
INSTANTIATE_TEST_SUITE_P(Platforms, LoginKeys,
                         ::testing::Values(KeyCase{"Android", host::Platform::Android, false, true},
                                           KeyCase{"AndroidUnderSpinner", host::Platform::Android, true,
                                                   false},
                                           KeyCase{"Windows", host::Platform::Windows, false, false}),
                         CaseName());

TEST_F(LoginTest, RecoverySuccessLogsInAtOnceWithTheNewPassword) {
    auto view = enterLogin();
    // Chooses the request that login() builds from its arguments, so it has to be set first. With
    // FindPass they become sub command 5 with the verification code.
    session().HCLoginSendMsgType = HCLoginModel::FindPass;
    auto model = std::dynamic_pointer_cast<HCLoginModel>(view->getMod());
    model->login("", "13800138000", "newpass1", "135790");
    host.injectReady();
    EXPECT_EQ(
        decodeSent(5, "logon.message.RequestFindPass"),
        (ordered_json{{"MobilePhone", "13800138000"}, {"VerifyCode", "135790"}, {"NewPass", "newpass1"}}));

    // Success makes the model go on by itself: it switches the type to the account login and sends
    // sub command 2 with the same phone and the new password, without waiting for another ready
    // message.
    host.inject(0, 5, "logon.message.ReplyFindPass", {{"ErrorCode", 0}});
    EXPECT_EQ(session().HCLoginSendMsgType, HCLoginModel::LoginByAccount);
    EXPECT_EQ(decodeSent(2, "logon.message.RequestLoginByAccount"),
              (ordered_json{{"MobilePhone", "13800138000"}, {"LoginPass", "newpass1"}}));
    EXPECT_EQ(connects(), 1u) << "on the same connection";
}

}  // namespace
}  // namespace logintest
