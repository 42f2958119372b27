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

namespace servers::test {
namespace {

using namespace std::chrono_literals;

// hall-server as a child process on free loopback ports.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& dataDir) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::close(out[0]);
            ::setenv("HALL_DEFAULT_PASSWORD", kDefaultPassword, 1);
            ::execl(HALL_SERVER, "hall-server", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        pollfd wait{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 60000) > 0) {
            char buffer[256];
            const auto n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        unsigned logon = 0, game = 0, http = 0;
        if (std::sscanf(line.c_str(), "hall-server: logon %u, game %u, http %u", &logon, &game, &http) != 3) {
            kill(SIGKILL);
            throw std::runtime_error("hall-server did not start: " + line);
        }
        logonPort = static_cast<std::uint16_t>(logon);
    }
    ~ServerProcess() { kill(SIGTERM); }

    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    std::uint16_t logonPort = 0;

private:
    pid_t pid_ = -1;
};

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
        ServerProcess server(dataDir);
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
