// Many clients registering at once against a hall-server process, which is then killed with SIGKILL:
// every registration it acknowledged is there when it comes back. Loopback only, bounded in count.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <mutex>
#include <random>
#include <thread>

#include "ServerFixture.h"
#include "ServerProcess.h"

namespace servers::test {
namespace {

using namespace std::chrono_literals;

// One registration on its own connection: the user id when the server acknowledged it.
std::optional<std::int64_t> registerGuest(std::uint16_t port, const std::string& account) {
    try {
        TestClient client(port);
        logon::message::RequestFastRegister request;
        request.set_account(account);
        request.set_machineid(account);
        request.set_loginpass(kDefaultPassword);
        client.send(0, 0, request);
        while (auto frame = client.next()) {
            if (frame->main != 0 || frame->sub != 0) continue;
            common::message::ReplyPlayerDetailInfo reply;
            if (reply.ParseFromString(frame->body) && reply.errorcode() == 0 && reply.userid() > 0)
                return reply.userid();
            return std::nullopt;
        }
    } catch (const std::exception&) {
        // the server is gone
    }
    return std::nullopt;
}

TEST(LoadTest, EveryAcknowledgedRegistrationSurvivesAKill) {
    std::random_device random;
    const auto dataDir = std::filesystem::temp_directory_path() / ("hc-load-" + std::to_string(random()));
    constexpr int kClients = 16;
    constexpr int kEach = 25;
    constexpr std::size_t kKillAfter = 150;

    std::mutex mutex;
    std::map<std::string, std::int64_t> acknowledged;
    {
        // Every client registers from loopback: no limit on new guests from one address.
        ServerProcess server(dataDir, {"--guests-per-minute", "0"});
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                for (int i = 0; i < kEach && !stop; ++i) {
                    const auto account = "load-" + std::to_string(c) + "-" + std::to_string(i);
                    const auto userId = registerGuest(server.logonPort, account);
                    if (!userId) return;
                    std::lock_guard lock(mutex);
                    acknowledged[account] = *userId;
                }
            });
        }
        for (int wait = 0; wait < 6000; ++wait) {
            {
                std::lock_guard lock(mutex);
                if (acknowledged.size() >= kKillAfter) break;
            }
            std::this_thread::sleep_for(5ms);
        }
        server.kill(SIGKILL);  // in the middle of the registrations
        stop = true;
        for (auto& client : clients)
            client.join();
    }
    ASSERT_GE(acknowledged.size(), kKillAfter);

    ServerProcess again(dataDir);
    std::set<std::int64_t> ids;
    for (const auto& [account, userId] : acknowledged) {
        EXPECT_EQ(registerGuest(again.logonPort, account), userId) << account;
        ids.insert(userId);
    }
    EXPECT_EQ(ids.size(), acknowledged.size()) << "no user id was given twice";
    again.kill(SIGTERM);
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace servers::test
