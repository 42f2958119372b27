// The in-memory host that the client's tests stand on.
#include "host/TestHost.h"

#include <gtest/gtest.h>

#include "RecordingClient.h"
#include "engine/core/Director.h"

using host::BridgeCall;
using host::HostValue;
using host::Platform;
using host::TestHost;
using Json = nlohmann::ordered_json;

namespace {

class TestHostTest : public ::testing::Test {
protected:
    void SetUp() override { testHost.attach(client); }
    TestHost testHost;
    hosttest::RecordingClient client;
};

TEST_F(TestHostTest, InjectedRecordsArriveEncodedAndSentBodiesDecodeBack) {
    // The score does not fit into 32 bits, so it comes back intact only if it stays 64 bits wide
    // through encoding and decoding.
    testHost.inject(1, 0, "logon.message.ReplyUserInfo", {{"UserID", 10001}, {"Score", 9000000000LL}});
    ASSERT_EQ(client.messages.size(), 1u);
    const auto& arrived = client.messages[0];
    EXPECT_EQ(arrived.length, arrived.data.size());
    EXPECT_EQ(testHost.codec().decode("logon.message.ReplyUserInfo", arrived.data)["Score"], 9000000000LL);

    std::string body =
        testHost.codec().encode("common.message.LoginByUserIDRequest", {{"UserID", 7}, {"KindID", 2}});
    testHost.hostSendMessage(151, 0, body, body.size());
    // A body sent without a length is recorded as having none, which is different from a length of
    // 0.
    testHost.hostSendMessage(1, 6, "", std::nullopt);
    ASSERT_EQ(testHost.sentTo(151, 0).size(), 1u);
    EXPECT_EQ(
        testHost.decodeSent(testHost.sentTo(151, 0)[0], "common.message.LoginByUserIDRequest")["KindID"], 2);
    EXPECT_FALSE(testHost.sentTo(1, 6)[0].length.has_value());
    // An unknown message type raises an error in the test that names it, so a misspelt name cannot
    // pass as an empty record.
    EXPECT_THROW(testHost.inject(1, 0, "logon.message.NoSuchType", Json::object()), host::CodecError);
}

TEST_F(TestHostTest, AdvanceTicksTheClientAndStepsTheEngineTogether) {
    double engineSeconds = 0;
    testHost.setEngineStep([&](double seconds) {
        // Steps are noted in the same list as the client's ticks, which is what makes their
        // relative order visible.
        engineSeconds += seconds;
        client.order.push_back("step");
    });
    testHost.advance(100);
    EXPECT_EQ(client.ticks, (std::vector<std::int64_t>{50, 100}));
    EXPECT_NEAR(engineSeconds, 0.1, 1e-12);
    // Steps come every 1/60 s and ticks every 50 ms. Two steps, at about 16.7 and 33.3 ms, precede
    // the first tick. At 50 and 100 ms both fall due together, and the tick goes first. The six
    // steps add up to 0.1 s.
    EXPECT_EQ(client.order, (std::vector<std::string>{"step", "step", "tick 50", "step", "step", "step",
                                                      "tick 100", "step"}));
}

TEST_F(TestHostTest, ByDefaultTheDirectorStepsOneFrameAtATime) {
    // The Director is shared by the whole process, and the counts below are absolute, so they have
    // to start from zero.
    engine::Director::resetForTests();
    int timerRuns = 0;
    engine::Director::get().scheduler().schedule([&](double) { ++timerRuns; }, 0.5);
    // 1050 ms holds 63 frames of 1/60 s and 21 ticks of 50 ms. The timer is due at 0.5 and 1.0 s;
    // the end lies well clear of both 1.0 and 1.5 s, so rounding cannot change the count of two.
    testHost.advance(1050);
    EXPECT_EQ(engine::Director::get().frameCount(), 63u);
    EXPECT_NEAR(engine::Director::get().totalTime(), 1.05, 1e-9);
    EXPECT_EQ(client.ticks.size(), 21u);
    EXPECT_EQ(timerRuns, 2) << "engine timers keep pace with the host ticks";
    // The timer refers to a local variable of this test and must not run after it ends.
    engine::Director::resetForTests();
}

TEST_F(TestHostTest, ConnectsSharesAndScriptedCallsAnswerAtTheNextFrame) {
    testHost.setAnswerConnects(true);
    testHost.connectProxyServer("", 5);
    EXPECT_EQ(client.count(1000, 2), 0u);
    testHost.advanceFrames(1);
    EXPECT_EQ(client.count(1000, 2), 1u);

    testHost.setPlatform(Platform::Android);
    std::vector<std::string> answers;
    auto collect = [&](const std::string& text) { answers.push_back(text); };
    EXPECT_TRUE(testHost.callStaticMethod("AppActivity", "umengShare", {"1", "t", "c", "u"}, collect).ok);
    testHost.scriptStaticCall("AppActivity", "getScreenWidth", BridgeCall{false, nullptr});
    // Scripted after the first share but before its answer is delivered. The first call still gets
    // the default answer, so the script affects later calls only.
    testHost.scriptStaticCall("AppActivity", "umengShare", BridgeCall{true, nullptr}, R"({"result":"fail"})");
    EXPECT_FALSE(testHost.callStaticMethod("AppActivity", "getScreenWidth", {"w"}).ok);
    EXPECT_TRUE(testHost.callStaticMethod("AppActivity", "umengShare", {"1", "t", "c", "u"}, collect).ok);
    // The calls return at once, but their callbacks wait for the next frame and then run in call
    // order.
    EXPECT_TRUE(answers.empty());
    testHost.advanceFrames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"result":true})", R"({"result":"fail"})"}));
    EXPECT_EQ(testHost.calls().count("AppActivity", "umengShare"), 2u);
}

TEST_F(TestHostTest, SettingsAndRecordsOfTheBridge) {
    testHost.setPlatform(Platform::IPad);
    testHost.setUUID("abc");
    testHost.setDataFile("proto/x.pb", "bytes");
    EXPECT_EQ(testHost.platform(), "ipad");
    EXPECT_EQ(testHost.getUUID(), "abc");
    EXPECT_EQ(testHost.getData("proto/x.pb"), "bytes");
    EXPECT_TRUE(testHost.getData("proto/common_server_message.pb").has_value()) << "package roots by default";
    // A path that climbs out with ".." is not found, even though "proto/x.pb" itself was set
    // above.
    EXPECT_EQ(testHost.getData("../proto/x.pb"), std::nullopt);

    testHost.clPay("普通充值", "30", "10001", "spread_id=1", "1,2,3,4,5,6");
    testHost.automaticSingle("20002", "10001");
    ASSERT_EQ(testHost.payments().size(), 1u);
    EXPECT_EQ(testHost.payments()[0].amount, "30");
    // automaticSingle has no list of its own as payments do; it is looked up among the recorded
    // calls under the bridge's name.
    auto single = testHost.calls().to("HCHostBridge", "automaticSingle");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].args, (std::vector<HostValue>{"20002", "10001"}));
    EXPECT_EQ(testHost.injectEvent("GameLogin", 1), "onHostEvent");
}

}  // namespace
