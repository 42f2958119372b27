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
        dataDir = std::filesystem::temp_directory_path() / ("host-standin-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        servers::ServerConfig serverConfig;
        serverConfig.dataDir = dataDir;
        suite = std::make_unique<servers::ServerSuite>(serverConfig);
        servers::ServerPorts ports = suite->start();

        host::HostConfig config;
        config.logonServer.port = ports.logon;
        config.gameServer.port = ports.game;
        config.paymentUrl = "http://127.0.0.1:" + std::to_string(ports.http) + "/pay";
        desktop = std::make_unique<host::DesktopHost>(config);
        desktop->attach(client);
        for (const char* file : {"proto/common_server_message.pb", "proto/logon_server_message.pb"})
            codec.registerFile(desktop->getData(file).value());
    }
    void TearDown() override {
        desktop.reset();
        suite->stop();
        std::filesystem::remove_all(dataDir);
    }
    bool pump(const std::function<bool()>& done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            desktop->poll();
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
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
    desktop->connectProxyServer("", 5);
    ASSERT_TRUE(pump([&] { return client.count(1000, 2) == 1; }));

    std::string guest = codec.encode("logon.message.RequestFastRegister", {{"Account", desktop->getUUID()},
                                                                           {"MachineID", desktop->getUUID()},
                                                                           {"NickName", ""},
                                                                           {"Gender", 2},
                                                                           {"FaceID", 1},
                                                                           {"LoginPass", "888888"},
                                                                           {"InsurePass", "888888"},
                                                                           {"SpreaderID", "20002"},
                                                                           {"ThirdSpreaderID", 9}});
    desktop->hostSendMessage(0, 0, guest, guest.size());
    ASSERT_TRUE(pump([&] { return client.count(0, 0) == 1; }));
    auto player = codec.decode("common.message.ReplyPlayerDetailInfo", last(0, 0)->data);
    ASSERT_EQ(player["ErrorCode"], 0);
    const std::int64_t userId = player["UserID"];
    EXPECT_GT(userId, 0);

    desktop->clPay("普通充值", "30", std::to_string(userId), "spread_id=20002", "1,2,3,4,5,6");
    ASSERT_TRUE(pump([&] { return client.count(1, 2) == 1; }));
    auto recharge = codec.decode("logon.message.ReplyUserRecharge", last(1, 2)->data);
    EXPECT_GT(recharge["Score"].get<std::int64_t>(), 0);
    EXPECT_TRUE(client.events.empty());
}

}  // namespace
