// The host entry points and the whole path: host -> recvNetMessage -> decode -> callbacks ->
// sendMessage -> host, over the real codec and descriptor files, with timers on the host's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/utils/HCUtilsCallNative.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/files/FileUtils.h"
#include "msg_fixture.h"
#include "services_fixture.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;

// Builds on a complete ClientWorld; the cases that need a client without services use a plain TEST
// instead.
class HostEntry : public ::testing::Test {
protected:
    ClientWorld world;
};

// A login model as the login scene has it: on "connection ready" it logs in, on the answer it keeps
// the record and asks for the user info a second later.
struct LoginModel {
    void onReady(const NetMessage&) {
        // The send happens while the ready message is still being dispatched, so sending from
        // inside a callback has to work.
        services().HCSocketManager().sendMessage(CommonMsgDefine::RequestLoginByAccount_0_2,
                                                 {{"MobilePhone", "13800000000"}, {"LoginPass", "246810"}});
    }
    void loginSuccess(const NetMessage& message) {
        session().HCUserInfo = message.record();
        // The lambda captures nothing, so the wait does not depend on the model still being there
        // when it fires.
        services().HCUtilsCoroutine().waitByKey("Login_AskUserInfo", 1, [](const std::any&) {
            services().HCSocketManager().sendMessage(LogonMsgDefine::CallReplyUserInfo_1_0);
        });
    }
};

TEST_F(HostEntry, AMessageTravelsFromTheHostThroughCallbacksAndBack) {
    services().HCMsgManager().regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
    services().HCMsgManager().regMessage("LogonMsgDefine", "proto.LogonMsgDefine");
    LoginModel model;
    world.sockets().addNetCallback(HostServerReady_1000_2, NetHandler::of(&model, &LoginModel::onReady),
                                   &model);
    // Registered on the request entry, since the answer comes back under the same pair (0, 2) and
    // is decoded as the reply type.
    world.sockets().addNetCallback(CommonMsgDefine::RequestLoginByAccount_0_2,
                                   NetHandler::of(&model, &LoginModel::loginSuccess), &model);

    world.host.injectReady();
    ASSERT_EQ(world.host.sent().size(), 1u);
    const auto login = world.host.decodeSent(world.host.sent()[0], "logon.message.RequestLoginByAccount");
    EXPECT_EQ(login, (ordered_json{{"MobilePhone", "13800000000"}, {"LoginPass", "246810"}}));

    world.host.inject(0, 2, "common.message.ReplyPlayerDetailInfo",
                      {{"UserID", 9000000001LL}, {"NickName", "玩家"}, {"Score", 12345678901LL}});
    EXPECT_EQ(session().HCUserInfo.value("UserID", std::int64_t{0}), 9000000001LL);
    EXPECT_EQ(session().HCUserInfo.value("Score", std::int64_t{0}), 12345678901LL);
    // MobilePhone was not in the answer; "" instead of "?" shows that the stored record contains
    // the absent fields with their defaults.
    EXPECT_EQ(session().HCUserInfo.value("MobilePhone", std::string("?")), "");

    // A 1 s keyed wait fires on the 20th run of the 50 ms list; the first tick only records.
    world.host.advance(1000);
    EXPECT_TRUE(world.host.sentTo(1, 0).empty());
    // With one tick per 50 ms, the 1000 ms gave 20 ticks but only 19 runs, as the first one just
    // records. This tick brings the 20th run, and the wait is over.
    world.host.advance(50);
    ASSERT_EQ(world.host.sentTo(1, 0).size(), 1u);
    EXPECT_EQ(world.host.sentTo(1, 0)[0].body, "");
}

TEST_F(HostEntry, TicksWithoutATimeKeepOnlyTheFiftyMillisecondListRunning) {
    int fifty = 0, hundred = 0;
    // Lambdas cannot be compared, so the key gives each event its identity. The different numbers
    // keep the two events of this test apart.
    services().HCStateMachine().addTimeEvent(
        {HCCallbackKey::named(this, 1), [&](const std::any&) { ++fifty; }}, 50);
    services().HCStateMachine().addTimeEvent(
        {HCCallbackKey::named(this, 2), [&](const std::any&) { ++hundred; }}, 100);
    for (int i = 0; i < 10; ++i)
        world.entry.onHostTick(std::nullopt);
    // Ten ticks give nine runs because the first only records. The list for 100 ms must not run
    // even once.
    EXPECT_EQ(fifty, 9);
    EXPECT_EQ(hundred, 0);
    EXPECT_EQ(services().HCStateMachine().runtime(), 200);
}

TEST_F(HostEntry, ErrorsOfTheClientNeverReachTheHost) {
    engine::LogCapture log;
    // One error comes from a timer and one from a message callback, because these reach the client
    // through different entry points and each has to catch on its own.
    services().HCStateMachine().addTimeEvent(
        {HCCallbackKey::named(this, 1), [](const std::any&) { throw std::runtime_error("tick broke"); }}, 50);
    world.sockets().addNetCallback(
        RequestLogout_151_1,
        {HCCallbackKey::named(this, 2),
         [](const std::any&, const NetMessage&) { throw std::logic_error("handler broke"); }},
        1);
    // 200 ms leaves room for the event to run at all, since the first tick does not call it.
    EXPECT_NO_THROW(world.host.advance(200));
    EXPECT_NO_THROW(world.host.inject(151, 1));
    EXPECT_TRUE(log.contains("tick broke"));
    EXPECT_TRUE(log.contains("handler broke"));
}

TEST(HostEntryBeforeStartUp, EntryPointsDoNothingUntilTheModulesExist) {
    // There is no ClientWorld here, as it would install the services. The reset clears whatever an
    // earlier test in this process may have left.
    clienttest::resetServices();
    HCUtilsGlobal entry;
    EXPECT_NO_THROW(entry.recvNetMessage(1, 1, 0, "", 0));
    EXPECT_NO_THROW(entry.onHostTick(50));
    // The host gets the usual answer even when there is no client to handle the event.
    EXPECT_EQ(entry.onHostEvent("ProxyServerDisconnect", 1, ""), "onHostEvent");
    EXPECT_NO_THROW(entry.loadProcess(101));
    EXPECT_FALSE(getScreenSize().has_value());
}

struct EventCase {
    const char* name;
    const char* event;
    int kind;
    bool inHall;
    bool alert;
    // How often the spinner is expected to be closed: once for a lost connection, even where no
    // alert is shown, and not at all for the other events.
    int waitCloses;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}
class HostEvent : public HostEntry, public ::testing::WithParamInterface<EventCase> {};

TEST_P(HostEvent, ALostConnectionAlertsOnlyInTheHallAndAlwaysClosesTheSpinner) {
    session().HCSMWork = GetParam().inHall;
    EXPECT_EQ(world.host.injectEvent(GetParam().event, GetParam().kind), "onHostEvent");
    // Checked before the early return below, so that the cases without an alert are covered as
    // well.
    EXPECT_EQ(world.waitCloses, GetParam().waitCloses);
    ASSERT_EQ(world.prompts().size(), GetParam().alert ? 1u : 0u);
    if (!GetParam().alert) return;
    const PromptInfo& alert = world.prompts()[0].info;
    EXPECT_EQ(alert.title, "断线提示");
    EXPECT_EQ(alert.content, "您的网络连接已断开，请检查您的网络并重新登陆~.");
    // An assertion and not an expectation, because both functions are called next.
    ASSERT_TRUE(alert.doneFun && alert.backFun);
    // Either way of closing the alert leads to the login view, so calling both must record that
    // scene twice.
    alert.doneFun(alert.doneFunParam);
    alert.backFun(alert.backFunParam);
    EXPECT_EQ(world.shownScenes, (std::vector<std::string>{"login.HCLoginView", "login.HCLoginView"}));
}
INSTANTIATE_TEST_SUITE_P(
    Events, HostEvent,
    ::testing::Values(EventCase{"proxyLostInHall", "ProxyServerDisconnect", 1, true, true, 1},
                      EventCase{"gameLostInHall", "GameServerDisconnect", 2, true, true, 1},
                      EventCase{"proxyLostOnLogin", "ProxyServerDisconnect", 1, false, false, 1},
                      EventCase{"gameLogin1", "GameLogin", 1, true, false, 0},
                      EventCase{"gameLogin2", "GameLogin", 2, true, false, 0},
                      EventCase{"unknownEvent", "SomethingElse", 1, true, false, 0}),
    [](const auto& test) { return std::string(test.param.name); });

class HostLayout : public HostEntry {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing, and deleting,
        // one directory.
        root = std::filesystem::temp_directory_path() / ("hc_layout_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "res/Modules/Purchase");
        std::ofstream(root / "res/Modules/Purchase/PurchaseLoading.json") << "{}";
        // This file really exists below the search path, so names that lead to it must fail
        // because of their form and not because nothing is there.
        std::ofstream(root / "res/Secret.json") << "{}";
        // FileUtils is one instance for the whole process, so its paths are kept here and put back
        // in TearDown().
        savedPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({(root / "res").string()});
        // Notes each request that gets as far as building and returns a new node every time, which
        // lets the tests tell a refusal from a build.
        world.entry.setLayoutBuilder([this](const std::string& name) {
            built.push_back(name);
            return engine::Node::create();
        });
    }
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(savedPaths);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::vector<std::string> savedPaths;
    std::vector<std::string> built;
};

// Dots and slashes both separate the parts of a name, so the first two calls mean the same file
// and still get separate nodes. Kind 1 and the missing module give null without reaching the
// builder, so four calls leave two builds.
TEST_F(HostLayout, KindZeroBuildsAFreshInstanceOfAnExistingModule) {
    auto first = world.host.createLayout("Modules.Purchase.PurchaseLoading", 0);
    auto second = world.host.createLayout("Modules/Purchase/PurchaseLoading", 0);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(world.host.createLayout("Modules.Purchase.PurchaseLoading", 1), nullptr);
    EXPECT_EQ(world.host.createLayout("Modules.Purchase.Missing", 0), nullptr);
    EXPECT_EQ(built.size(), 2u);
}

TEST_F(HostLayout, ANameThatCouldLeaveTheResourceRootsIsRefusedWithOneLogLine) {
    // "../res/Secret" would lead from the search path straight back to the existing file. As a dot
    // counts as a separator, "Modules..Secret" has an empty part in the middle, ".Secret" one at
    // the front and "Modules.Purchase." one at the end.
    for (const char* name : {"../res/Secret", "Modules/../Secret", "Modules..Secret", "/etc/passwd",
                             "Modules\\Purchase\\PurchaseLoading", ".Secret", "Modules.Purchase.", "",
                             "C:Secret", "Modules//Purchase"}) {
        engine::LogCapture log;
        EXPECT_EQ(world.host.createLayout(name, 0), nullptr) << name;
        // The capture is new for each name, so the count belongs to that name alone: a refusal is
        // neither silent nor logged twice.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << name;
    }
    EXPECT_TRUE(built.empty());
}

TEST_F(HostEntry, LoadProgressWaitsForALoginView) {
    int reports = 0;
    // The hook takes a view by reference. No login view exists in this test, so there is nothing
    // to pass and the report is dropped.
    services().hooks.loadProcess = [&](ViewBase&, double) { ++reports; };
    world.host.injectLoadProcess(101);
    EXPECT_EQ(reports, 0);
}

struct ScreenCase {
    const char* name;
    host::Platform platform;
    bool widthGoesThrough;
    std::optional<std::pair<int, int>> size;
    const char* className;  // whose methods are asked; null: none
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}
class ScreenSize : public HostEntry, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenSize, AsksThePlatformClassesExceptOnWindows) {
    world.host.setPlatform(GetParam().platform);
    world.host.setScreenSize(1920, 1080);
    // The fallback only keeps the string from being built from a null pointer. The Windows case
    // has no class, and it returns before the name is used in a check.
    const std::string className = GetParam().className ? GetParam().className : "AppActivity";
    if (!GetParam().widthGoesThrough)
        world.host.scriptStaticCall(className, "getScreenWidth", host::BridgeCall{});
    // The size is all or nothing: when the width is refused, the result is empty even though the
    // height could be read.
    const auto size = getScreenSize();
    ASSERT_EQ(size.has_value(), GetParam().size.has_value());
    if (size) {
        EXPECT_EQ(size->width, GetParam().size->first);
        EXPECT_EQ(size->height, GetParam().size->second);
    }
    // On Windows the size is 1136 by 640 although the host was set to 1920 by 1080, and the host
    // must not have been asked for anything.
    if (!GetParam().className) {
        EXPECT_TRUE(world.host.calls().all().empty());
        return;
    }
    ASSERT_EQ(world.host.calls().count(className, "getScreenWidth"), 1u);
    // The height is asked for once in the refused case too, so a failed width does not cut the
    // query short.
    ASSERT_EQ(world.host.calls().count(className, "getScreenHeight"), 1u);
    const bool android = GetParam().platform == host::Platform::Android;
    // Android gets one argument with the call, while the iPhone and iPad class gets none.
    EXPECT_EQ(world.host.calls().to(className, "getScreenWidth")[0].args.size(), android ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(
    Platforms, ScreenSize,
    ::testing::Values(
        ScreenCase{"windows", host::Platform::Windows, true, std::pair{1136, 640}, nullptr},
        ScreenCase{"android", host::Platform::Android, true, std::pair{1920, 1080}, "AppActivity"},
        ScreenCase{"iphone", host::Platform::IPhone, true, std::pair{1920, 1080}, "AppController"},
        ScreenCase{"ipad", host::Platform::IPad, true, std::pair{1920, 1080}, "AppController"},
        ScreenCase{"androidRefused", host::Platform::Android, false, std::nullopt, "AppActivity"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HostEntry, TheGenericHostCallGivesAtMostFourResults) {
    // Returns five values, one more than the caller may pass on. The first contains the number of
    // arguments, so seven arguments give "7_7" and show that none was lost, the trailing zeros
    // included.
    world.host.registerFunction("getCardAndType", [](const std::vector<host::HostValue>& args) {
        return std::vector<host::HostValue>{"7_" + std::to_string(args.size()), 2, 3, 4, 5};
    });
    HCUtilsCallNative native;
    const auto results = native.callHostFunction("getCardAndType", {0x11, 0x21, 0x31, 0x12, 0x22, 0, 0});
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0], "7_7");
    EXPECT_LE(results.size(), 4u);
    // A name the host does not know gives an empty list and no exception.
    EXPECT_TRUE(native.callHostFunction("noSuchFunction", {}).empty());
}

}  // namespace
