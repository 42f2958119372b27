// Sending and receiving through the host: empty bodies, preset bodies, every receive branch, the
// operation error, callback order, protection, removal and registration during a dispatch.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCSocketManager.h"
#include "engine/base/Log.h"
#include "msg_fixture.h"
#include "support/CaseNames.h"

namespace {

using nlohmann::ordered_json;

// Each test gets its own ClientWorld, so callbacks, sent messages and prompts cannot carry over
// from one test to the next. The world starts without message tables; a test that needs typed
// bodies calls registerSharedTables() first.
class Messaging : public ::testing::Test {
protected:
    ClientWorld world;
};

struct EmptySendCase {
    const char* name;
    const MessageEntry* entry;
    int mainCmd;
    int subCmd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const EmptySendCase& c, std::ostream* os) {
    *os << c.name;
}
class EmptySend : public Messaging, public ::testing::WithParamInterface<EmptySendCase> {};

TEST_P(EmptySend, GoesOutAsThePairWithAnEmptyBodyNoLengthNoLookupNoLog) {
    engine::LogCapture log;
    // No table is registered here, so the codec knows no message type. The send still works
    // because an empty body has nothing to encode.
    world.sockets().sendMessage(*GetParam().entry);
    ASSERT_EQ(world.host.sent().size(), 1u);
    const auto& sent = world.host.sent().front();
    EXPECT_EQ(sent.mainCmd, GetParam().mainCmd);
    EXPECT_EQ(sent.subCmd, GetParam().subCmd);
    EXPECT_EQ(sent.body, "");
    EXPECT_FALSE(sent.length.has_value());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(world.host.calls().count("HCHostBridge", "getData"), 0u);  // no table was even registered
}
// The case below keeps only a pointer to this entry, so it needs static storage to be alive when
// the test runs.
const MessageEntry kStandUp = MessageEntry::bare(151, 3);
INSTANTIATE_TEST_SUITE_P(
    Entries, EmptySend,
    ::testing::Values(EmptySendCase{"userInfoPush", &LogonMsgDefine::CallReplyUserInfo_1_0, 1, 0},
                      EmptySendCase{"redDotPush", &LogonMsgDefine::CallReplyRedDot_1_6, 1, 6},
                      EmptySendCase{"logout", &RequestLogout_151_1, 151, 1},
                      EmptySendCase{"bareStandUp", &kStandUp, 151, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Messaging, APresetBodyWinsOverAGivenBody) {
    world.registerSharedTables();
    // ordered_json compares members in sequence, so the fields must be listed in the order in
    // which the decoder gives them back.
    const ordered_json preset = {{"ClientIP", ""}, {"PassWord", "112233"}, {"UserID", 9000000001LL},
                                 {"KindID", 301},  {"ServerID", 12},       {"MachineID", "device-1"}};
    // This writes to a shared table entry, not to a copy. ClientWorld clears the preset when it is
    // built and when it is destroyed, so it cannot leak into other tests.
    CommonMsgDefine::LoginByUserIDRequest_151_0.proto = preset;
    world.sockets().sendMessage(CommonMsgDefine::LoginByUserIDRequest_151_0);
    // UserID 5 and KindID 7 must not show up anywhere: both sends are expected to decode to the
    // preset, with UserID 9000000001 and KindID 301.
    world.sockets().sendMessage(CommonMsgDefine::LoginByUserIDRequest_151_0, {{"UserID", 5}, {"KindID", 7}});
    ASSERT_EQ(world.host.sent().size(), 2u);
    for (const auto& sent : world.host.sent()) {
        EXPECT_EQ(sent.mainCmd, 151);
        // The length is optional, and an empty optional never equals a number, so this checks both
        // that a length was given and that it is right.
        EXPECT_EQ(sent.length, sent.body.size());
        EXPECT_EQ(world.host.decodeSent(sent, "common.message.LoginByUserIDRequest"), preset);
    }
}

TEST_F(Messaging, ABodyIsEncodedAsTheEntryTypeAndLoggedWithoutItsPasswords) {
    world.registerSharedTables();
    engine::LogCapture log;
    // Both password fields hold 135790, so a single search of the log covers the two values.
    const ordered_json guest = {
        {"Account", "device-1"}, {"MachineID", "device-1"}, {"NickName", ""},         {"Gender", 2},
        {"FaceID", 3},           {"LoginPass", "135790"},   {"InsurePass", "135790"}, {"SpreaderID", "20002"},
        {"ThirdSpreaderID", 9}};
    world.sockets().sendMessage(CommonMsgDefine::RequestFastRegister_0_0, guest);
    ASSERT_EQ(world.host.sent().size(), 1u);
    EXPECT_EQ(world.host.decodeSent(world.host.sent()[0], "logon.message.RequestFastRegister"), guest);
    EXPECT_TRUE(log.contains("Account=device-1"));
    EXPECT_TRUE(log.contains("ThirdSpreaderID=9"));
    EXPECT_FALSE(log.contains("135790"));
    // The field names have to go as well as the values: neither LoginPass nor InsurePass may
    // appear, even with its value blanked.
    EXPECT_FALSE(log.contains("Pass"));
}

struct SendFailure {
    const char* name;
    MessageEntry entry;
    ordered_json body;
};

void PrintTo(const SendFailure& c, std::ostream* os) {
    *os << c.name;
}
class SendFails : public Messaging, public ::testing::WithParamInterface<SendFailure> {};

TEST_P(SendFails, RaisesToTheCallerAndSendsNothing) {
    world.registerSharedTables();
    // The type of the exception is left open; the rule is that the caller gets the error and the
    // host has been handed nothing by then.
    EXPECT_ANY_THROW(world.sockets().sendMessage(GetParam().entry, GetParam().body));
    EXPECT_TRUE(world.host.sent().empty());
}
// A bare pair can be sent only while it has no body: (151, 3) goes out in EmptySend, but (42, 1)
// with a Type field has no message type to encode it with. The two cases on
// RequestRankListInfo_7_1 have a type and fail on the body itself, one by field name and one by
// value.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SendFails,
    ::testing::Values(
        SendFailure{"pairNoTableHolds", MessageEntry::bare(42, 1), {{"Type", 1}}},
        SendFailure{"unknownField", LogonMsgDefine::RequestRankListInfo_7_1, {{"NoSuchField", 1}}},
        SendFailure{"wrongKindOfValue", LogonMsgDefine::RequestRankListInfo_7_1, {{"RankID", "x"}}},
        SendFailure{"replyEntryHasNoPair", LogonMsgDefine::ReplyRankListInfo_7_1, ordered_json()}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Messaging, AReplyIsDecodedWithItsReplyTypeAbsentFieldsReadingAsDefaults) {
    world.registerSharedTables();
    Listener listener;
    // The callback is registered on the entry that has the pair, while the bytes are decoded as
    // the type of its reply entry.
    listener.listen(LogonMsgDefine::CallReplyUserInfo_1_0);
    world.host.inject(1, 0, "logon.message.ReplyUserInfo",
                      {{"UserID", 9000000001LL}, {"Score", 123456789012LL}});
    ASSERT_EQ(listener.got.size(), 1u);
    const NetMessage& message = listener.got[0];
    EXPECT_TRUE(message.isDecoded());
    // 123456789012 does not fit in 32 bits, so a narrowing anywhere on the way would change it.
    EXPECT_EQ(message->value("Score", std::int64_t{0}), 123456789012LL);
    // NickName was not sent. value() would return "?" if the record lacked the key, so getting ""
    // shows that decoding fills in absent fields. ErrorCode works the same way with -1 and 0.
    EXPECT_EQ(message->value("NickName", std::string("?")), "");
    EXPECT_EQ(message->value("ErrorCode", -1), 0);
}

TEST_F(Messaging, AnEntryWithoutReplyEntryReachesItsCallbacksWithNoMessage) {
    world.registerSharedTables();
    Listener listener;
    listener.listen(LogonMsgDefine::RequestVerifyCode_0_4);
    // The body is plain text, not an encoded message. It does no harm because no reply type is
    // known and so nothing tries to decode it.
    world.host.inject(0, 4, "whatever the server sent");
    ASSERT_EQ(listener.got.size(), 1u);
    EXPECT_FALSE(listener.got[0].present());
    EXPECT_TRUE(listener.got[0].record().is_null());
}

TEST_F(Messaging, APairWithoutEntryReachesBareCallbacksAsItsPairOrIsLoggedAndDropped) {
    world.registerSharedTables();
    {
        engine::LogCapture log;
        // Nobody listens to the pair yet and no table holds it, so the message can only be logged
        // and dropped.
        world.host.injectReady();
        EXPECT_TRUE(log.contains("pb file not resisiter"));
    }
    Listener listener, second;
    listener.listen(HostServerReady_1000_2);
    // The second listener uses a newly made entry instead of the constant. Both are called, so
    // callbacks are kept by pair and not by the identity of the entry.
    second.listen(MessageEntry::bare(1000, 2));
    world.host.inject(1000, 2, "ignored bytes");
    ASSERT_EQ(listener.got.size(), 1u);
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_TRUE(listener.got[0].isBarePair());
    // The record is built from the pair alone; the injected bytes leave no trace in it.
    EXPECT_EQ(listener.got[0].record(), (ordered_json{{"mainCommand", 1000}, {"subCommand", 2}}));
}

TEST_F(Messaging, AnEmptiedBareListStillTakesTheBarePath) {
    Listener listener;
    listener.listen(RequestLogout_151_1);
    // Removing the last callback leaves an empty list behind, which is not the same state as a
    // pair that never had one. The two log lines checked below tell these states apart.
    world.sockets().removeNetCallback(RequestLogout_151_1, listener.handler());
    engine::LogCapture log;
    world.host.inject(151, 1);
    EXPECT_TRUE(log.contains("empty command"));
    EXPECT_FALSE(log.contains("pb file not resisiter"));
    EXPECT_TRUE(listener.got.empty());
}

TEST_F(Messaging, ARegisteredPairWithoutCallbacksOrAnUndecodableBodyIsLoggedAndDropped) {
    world.registerSharedTables();
    Listener listener;
    listener.listen(LogonMsgDefine::CallReplyUserInfo_1_0);
    engine::LogCapture log;
    // The only listener is on (1, 0), so the pair (1, 6) is known to the tables but has no
    // callback.
    world.host.inject(1, 6, "logon.message.ReplyRedDot", {{"Task", true}});
    EXPECT_TRUE(log.contains("not regisiter:\t1\t6"));
    // In a protobuf varint a set top bit means that another byte follows. All three bytes have it
    // set, so the first tag never ends and parsing fails. The explicit size keeps the string at
    // exactly three bytes.
    world.host.inject(1, 0, std::string("\xff\xff\xff", 3));
    EXPECT_TRUE(log.contains("cannot decode (1, 0) as logon.message.ReplyUserInfo"));
    EXPECT_TRUE(listener.got.empty());
}

TEST_F(Messaging, OnlyTheGivenLengthOfTheBytesIsDecoded) {
    world.registerSharedTables();
    Listener listener;
    listener.listen(LogonMsgDefine::CallReplyRedDot_1_6);
    ASSERT_NE(world.registry().getProtoFromCommand(1, 6), nullptr);  // its descriptor, for the encoding below
    const std::string body = world.codec.encode("logon.message.ReplyRedDot", {{"Task", true}});
    // This calls the entry point directly so that the buffer can be two bytes longer than the
    // stated length. Had those bytes been decoded too, they would form an unfinished varint and
    // the callback would get nothing.
    world.entry.recvNetMessage(1, 1, 6, body + std::string("\xff\xff", 2), body.size());
    ASSERT_EQ(listener.got.size(), 1u);
    EXPECT_EQ(listener.got[0]->value("Task", false), true);
}

struct OperateErrorCase {
    const char* name;
    bool inHall;
    int errorCode;
    bool alert;
    // Empty when the alert is shown without a text, as for code 5. In the case without an alert it
    // is not read.
    std::optional<std::string> content;
};

void PrintTo(const OperateErrorCase& c, std::ostream* os) {
    *os << c.name;
}
class OperateError : public Messaging, public ::testing::WithParamInterface<OperateErrorCase> {};

TEST_P(OperateError, ShowsAnAlertOnlyInTheHallAndNeverReachesCallbacks) {
    world.registerSharedTables();
    session().HCSMWork = GetParam().inHall;
    Listener listener;
    // The listener is registered on the very pair that is injected, so an empty list afterwards
    // proves that the error is handled before callbacks are looked at.
    listener.listen(CommonMsgDefine::CallOperateError_99_0);
    world.host.inject(99, 0, "common.message.OperateError", {{"ErrorCode", GetParam().errorCode}});
    EXPECT_TRUE(listener.got.empty());
    ASSERT_EQ(world.prompts().size(), GetParam().alert ? 1u : 0u);
    if (!GetParam().alert) return;
    const auto& shown = world.prompts()[0];
    EXPECT_EQ(shown.kind, "TipAlert");
    EXPECT_EQ(shown.info.title, "断线提示");
    EXPECT_EQ(shown.info.content, GetParam().content);
    // This alert leads nowhere when closed, unlike the one for a lost connection, whose two
    // functions go back to the login view.
    EXPECT_FALSE(shown.info.doneFun);
    EXPECT_FALSE(shown.info.backFun);
}
INSTANTIATE_TEST_SUITE_P(
    Codes, OperateError,
    ::testing::Values(OperateErrorCase{"otherDevice", true, 1, true, "您的账号在其他设备登录，请重新登录。"},
                      OperateErrorCase{"banned", true, 10, true, "利用漏洞刷游戏币已被封号"},
                      OperateErrorCase{"accountLimit", true, 11, true, "您所注册的账号已达最高限制"},
                      OperateErrorCase{"codeWithoutText", true, 5, true, std::nullopt},
                      OperateErrorCase{"onTheLoginScene", false, 1, false, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// The first handler throws after it has noted its call. If the dispatch did not catch that for
// each callback separately, the second would never run and the order would hold one item instead
// of two.
TEST_F(Messaging, CallbacksRunInRegistrationOrderEachUnderItsOwnProtection) {
    world.registerSharedTables();
    std::vector<std::string> order;
    struct Model {
        std::vector<std::string>* order;
        std::string name;
        bool throws = false;
        void handle(const std::any& params, const NetMessage& message) {
            // any_cast throws if the params are not the string given at registration, and then
            // nothing is noted. A matching item therefore also proves that each handler got its
            // own params: p1 for the first, p2 for the second.
            order->push_back(name + ":" + std::any_cast<std::string>(params) + ":" +
                             std::to_string(message->value("Score", 0)));
            if (throws) throw std::runtime_error(name + " broke");
        }
    } first{&order, "first", true}, second{&order, "second"};
    world.sockets().addNetCallback(LogonMsgDefine::CallReplyUserRecharge_1_2,
                                   NetHandler::of(&first, &Model::handle), std::string("p1"));
    world.sockets().addNetCallback(LogonMsgDefine::CallReplyUserRecharge_1_2,
                                   NetHandler::of(&second, &Model::handle), std::string("p2"));
    engine::LogCapture log;
    world.host.inject(1, 2, "logon.message.ReplyUserRecharge", {{"Score", 600}});
    EXPECT_EQ(order, (std::vector<std::string>{"first:p1:600", "second:p2:600"}));
    EXPECT_TRUE(log.contains("first broke"));
}

TEST_F(Messaging, ACallbackNeedsBothAFunctionAndParams) {
    Listener listener;
    // The first call has a function but empty params, the second has params but no function.
    // Neither is stored, and neither raises an error.
    world.sockets().addNetCallback(RequestLogout_151_1, listener.handler(), {});
    world.sockets().addNetCallback(RequestLogout_151_1, NetHandler(), &listener);
    EXPECT_EQ(world.sockets().callbackCount(151, 1), 0u);
}

TEST_F(Messaging, RemovingTakesOnlyTheFirstRegistrationOfThatFunction) {
    Listener listener, other;
    listener.listen(RequestLogout_151_1);
    world.sockets().addNetCallback(RequestLogout_151_1, listener.otherHandler(), &listener);
    other.listen(RequestLogout_151_1);
    listener.listen(RequestLogout_151_1);
    // Params are not compared; the same function of another object is another callback.
    world.sockets().removeNetCallback(RequestLogout_151_1, listener.handler());
    world.host.inject(151, 1);
    EXPECT_EQ(listener.got.size(), 1u);
    EXPECT_EQ(listener.other.size(), 1u);
    EXPECT_EQ(other.got.size(), 1u);
}

// The dispatch walks the live list. It starts as opener, removed; the opener appends late and
// takes out removed, so the next one called is late. Walking a copy would turn both results round.
TEST_F(Messaging, ACallbackRegisteredDuringADispatchJoinsItAndOneRemovedBeforeItsTurnMissesIt) {
    Listener late, removed;
    std::vector<std::string> order;
    struct Opener {
        Listener* late;
        Listener* removed;
        std::vector<std::string>* order;
        void open(const NetMessage&) {
            order->push_back("opener");
            // As when a popup opens and its model registers for the same pair.
            services().HCSocketManager().addNetCallback(RequestLogout_151_1,
                                                        NetHandler::of(late, &Listener::onMessage), late);
            services().HCSocketManager().removeNetCallback(RequestLogout_151_1, removed->handler());
        }
    } opener{&late, &removed, &order};
    world.sockets().addNetCallback(RequestLogout_151_1, NetHandler::of(&opener, &Opener::open), &opener);
    removed.listen(RequestLogout_151_1);
    world.host.inject(151, 1);
    EXPECT_EQ(late.got.size(), 1u);
    EXPECT_TRUE(removed.got.empty());
    // Changing the list while it is being walked must not make the opener run a second time.
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(Messaging, AHandlerOfAGoneModelIsSkipped) {
    auto model = std::make_shared<Listener>();
    // The params are just a non-empty value. Passing the shared pointer here would keep the model
    // alive and defeat the test.
    world.sockets().addNetCallback(RequestLogout_151_1, NetHandler::of(model, &Listener::onMessage), 1);
    std::weak_ptr<Listener> watch = model;
    model.reset();
    world.host.inject(151, 1);
    // model was the last owner, so an expired watch shows that the handler does not keep its
    // object alive.
    EXPECT_TRUE(watch.expired());
}

struct LogFormCase {
    const char* name;
    ordered_json record;
    std::string text;
};

void PrintTo(const LogFormCase& c, std::ostream* os) {
    *os << c.name;
}
// showProtoMsg is static and works on the record alone, so these cases need no ClientWorld.
class LogForm : public ::testing::TestWithParam<LogFormCase> {};

TEST_P(LogForm, WritesBracedFieldsListsByPositionAndNoSecrets) {
    EXPECT_EQ(HCSocketManager::showProtoMsg(GetParam().record), GetParam().text);
}
// List items are written under their position counted from 1, so a Config list with one item
// becomes {1={...}} and an empty list becomes {}. Hidden fields are dropped together with their
// names, at the top and inside Inner alike, while MobilePhone stays readable.
INSTANTIATE_TEST_SUITE_P(
    Records, LogForm,
    ::testing::Values(
        LogFormCase{"flat",
                    {{"Score", 12345678901LL}, {"NickName", "玩家"}, {"IsSigned", false}},
                    "{Score=12345678901,NickName=玩家,IsSigned=false}"},
        LogFormCase{"nestedLists",
                    {{"Config", {{{"Taskid", 1}, {"Rewards", {{{"RewardID", 99}, {"RewardCount", 500}}}}}}},
                     {"Info", ordered_json::array()}},
                    "{Config={1={Taskid=1,Rewards={1={RewardID=99,RewardCount=500}}}},Info={}}"},
        LogFormCase{"secretsAtAnyDepth",
                    {{"MobilePhone", "13800000000"},
                     {"VerifyCode", "4321"},
                     {"NewPass", "pw"},
                     {"Lottery", 4611686018427387903LL},
                     {"Inner", {{"PassWord", "x"}, {"LoginPass", "y"}, {"InsurePass", "z"}, {"Type", 2}}}},
                    "{MobilePhone=13800000000,Inner={Type=2}}"},
        LogFormCase{"empty", ordered_json::object(), "{}"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
