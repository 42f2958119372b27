// The desktop host against the real stand-in servers in this process: same framing, same routing, and a
// payment that comes back as the coins push on the logon connection.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "RecordingClient.h"
#include "host/Codec.h"
#include "host/DesktopHost.h"
#include "servers/ServerSuite.h"

namespace {

class StandInLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's data. Tests within one process share the directory, so it is also emptied before
        // each start.
        dataDir = std::filesystem::temp_directory_path() / ("host-standin-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        servers::ServerConfig serverConfig;
        serverConfig.dataDir = dataDir;
        suite = std::make_unique<servers::ServerSuite>(serverConfig);
        // The ports are known only once the servers have started, so the host's configuration has
        // to be filled in after this call.
        servers::ServerPorts ports = suite->start();

        host::HostConfig config;
        config.logonServer.port = ports.logon;
        config.gameServer.port = ports.game;
        config.paymentUrl = "http://127.0.0.1:" + std::to_string(ports.http) + "/pay";
        // Both sides must hold the same secret, so it is copied from the server's configuration
        // instead of being written out twice.
        config.paymentSecret = serverConfig.paymentSecret;
        desktop = std::make_unique<host::DesktopHost>(config);
        desktop->attach(client);
        // The test's own codec learns the message types from the files the host serves. value()
        // throws if one of them cannot be found, so the fixture does not go on with a partial set.
        for (const char* file : {"proto/common_server_message.pb", "proto/logon_server_message.pb",
                                 "proto/game_server_message.pb"})
            codec.registerFile(desktop->getData(file).value());
    }
    void TearDown() override {
        // The host goes first, while the servers still run. Without this reset it would also
        // outlive the client it is attached to, because members are destroyed in reverse order and
        // client is declared after desktop.
        desktop.reset();
        suite->stop();
        std::filesystem::remove_all(dataDir);
    }
    // Polls the host until the condition holds, and returns false after about 20 seconds so that a
    // missing reply fails the test instead of hanging it. The condition is tested before the first
    // poll, so one that already holds returns at once.
    bool pump(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            desktop->poll();
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Connects, waits for the 1000/2 message, sends the registration and returns the decoded
    // reply. On a timeout it returns a null JSON value, whose ErrorCode does not equal 0.
    nlohmann::ordered_json guestLogin(const std::string& password) {
        desktop->connectProxyServer("", 5);
        // Counting what has already arrived lets a test log in more than once and still wait for
        // the new message. It also means that 1000/2 must come in while polling, not inside the
        // connect call above.
        const std::size_t ready = client.count(1000, 2);
        const std::size_t replies = client.count(0, 0);
        if (!pump([&] { return client.count(1000, 2) == ready + 1; })) return nullptr;
        std::string guest = codec.encode("logon.message.RequestFastRegister", {{"Account", desktop->getUUID()},
                                                                               {"MachineID", desktop->getUUID()},
                                                                               {"NickName", ""},
                                                                               {"Gender", 2},
                                                                               {"FaceID", 1},
                                                                               {"LoginPass", password},
                                                                               {"InsurePass", password},
                                                                               {"SpreaderID", "20002"},
                                                                               {"ThirdSpreaderID", 9}});
        desktop->hostSendMessage(0, 0, guest, guest.size());
        if (!pump([&] { return client.count(0, 0) == replies + 1; })) return nullptr;
        return codec.decode("common.message.ReplyPlayerDetailInfo", last(0, 0)->data);
    }
    // The bull game's first room, which a new guest's coins admit.
    int gameLogin(std::int64_t userId, const std::string& password) {
        // Taken before sending, so that a reply to an earlier login is not mistaken for this one.
        const std::size_t replies = client.count(151, 0);
        std::string body = codec.encode("common.message.LoginByUserIDRequest", {{"ClientIP", ""},
                                                                               {"PassWord", password},
                                                                               {"UserID", userId},
                                                                               {"KindID", 1},
                                                                               {"ServerID", 101},
                                                                               {"MachineID", desktop->getUUID()}});
        desktop->hostSendMessage(151, 0, body, body.size());
        if (!pump([&] { return client.count(151, 0) == replies + 1; })) return -1;
        // The result is -1 both for a timeout and for a reply without ErrorCode, so neither can
        // pass for the expected 0 or 1.
        return codec.decode("common.message.ReplyPlayerDetailInfo", last(151, 0)->data).value("ErrorCode", -1);
    }
    // Searches from the back, so the newest matching message wins, and returns null if there is
    // none. The pointer leads into the client's own list; callers wait for a message first and
    // decode it at once, before polling again.
    const hosttest::Received* last(int mainCmd, int subCmd) const {
        for (auto it = client.messages.rbegin(); it != client.messages.rend(); ++it)
            if (it->mainCmd == mainCmd && it->subCmd == subCmd) return &*it;
        return nullptr;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<servers::ServerSuite> suite;
    std::unique_ptr<host::DesktopHost> desktop;
    hosttest::RecordingClient client;
    host::Codec codec;
};

TEST_F(StandInLoop, GuestLogsInAndAPaymentPushesTheCoins) {
    auto player = guestLogin(servers::defaultPasswordSetting());
    ASSERT_EQ(player["ErrorCode"], 0);
    const std::int64_t userId = player["UserID"];
    EXPECT_GT(userId, 0);

    desktop->clPay("普通充值", "30", std::to_string(userId), "spread_id=20002", "1,2,3,4,5,6");
    // ASSERT is needed here, because after a timeout last(1, 2) would be null and the next line
    // reads through it.
    ASSERT_TRUE(pump([&] { return client.count(1, 2) == 1; }));
    auto recharge = codec.decode("logon.message.ReplyUserRecharge", last(1, 2)->data);
    EXPECT_GT(recharge["Score"].get<std::int64_t>(), 0);
    // The payment must reach the client as a message alone, without raising a host event.
    EXPECT_TRUE(client.events.empty());
}

// Each purchase carries its own order id: the server credits a retry once, but two purchases twice.
TEST_F(StandInLoop, TwoPurchasesOfOneAmountCreditTwice) {
    auto player = guestLogin(servers::defaultPasswordSetting());
    ASSERT_EQ(player["ErrorCode"], 0);
    const std::string userId = std::to_string(player["UserID"].get<std::int64_t>());
    for (std::size_t purchase = 1; purchase <= 2; ++purchase) {
        desktop->clPay("普通充值", "30", userId, "spread_id=20002", "1,2,3,4,5,6");
        // Each push is awaited before the next purchase, so last(1, 2) belongs to the purchase
        // just made.
        ASSERT_TRUE(pump([&] { return client.count(1, 2) == purchase; })) << "purchase " << purchase;
        EXPECT_GT(codec.decode("logon.message.ReplyUserRecharge", last(1, 2)->data)["Score"].get<std::int64_t>(), 0);
    }
}

// The password setting as an operator sets it for the client and the servers alike.
class StandInLoopWithPasswordSetting : public StandInLoop {
protected:
    static constexpr const char* kPassword = "604217";
    void SetUp() override {
        ::setenv("HALL_DEFAULT_PASSWORD", kPassword, 1);
        // The variable has to be set before the base class starts the servers and builds the host.
        StandInLoop::SetUp();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variable is removed once servers
        // and host are gone; otherwise it would carry over into later tests.
        StandInLoop::TearDown();
        ::unsetenv("HALL_DEFAULT_PASSWORD");
    }
};

TEST_F(StandInLoopWithPasswordSetting, GuestLoginTakesTheSetPasswordAndTheGameLoginFollows) {
    // With another password configured, the built-in one must be refused with code 1. The second
    // login uses the same device id, so the refusal must not block it.
    EXPECT_EQ(guestLogin(HC_BUILT_IN_DEFAULT_PASSWORD).value("ErrorCode", -1), 1);
    auto player = guestLogin(kPassword);
    ASSERT_EQ(player.value("ErrorCode", -1), 0);
    const std::int64_t userId = player["UserID"];
    // The game server takes the session's ticket, which the logon record carries.
    EXPECT_EQ(gameLogin(userId, HC_BUILT_IN_DEFAULT_PASSWORD), 1);
    // The ticket is a number in the record but travels as text in the password field. The built-in
    // password, tried just before, is refused there.
    EXPECT_EQ(gameLogin(userId, std::to_string(player.value("Lottery", std::int64_t{0}))), 0);
}

}  // namespace
