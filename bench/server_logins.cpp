// Returning-guest logins per second against the stand-in servers holding 1k, 10k and 50k accounts:
// four clients on their own loopback connections, each logging in random accounts of its own share one
// after another.
// The figure should stay flat as the accounts grow (lookups are by index, a returning login writes
// nothing).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common_server_message.pb.h"
#include "engine/base/Log.h"
#include "logon_server_message.pb.h"
#include "servers/Frame.h"
#include "servers/ServerSuite.h"

namespace {

constexpr const char* kPassword = "246802";
constexpr int kClients = 4;
constexpr int kLoginsPerClient = 250;

// Servers with n guest accounts, made once per size through the import of an old accounts file.
struct Servers {
    explicit Servers(int accounts) {
        dataDir = std::filesystem::temp_directory_path() / ("hc-bench-" + std::to_string(accounts) + "-" +
                                                            std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < accounts; ++i) {
            list.push_back({{"userId", 100001 + i},
                            {"guestAccount", "bench-" + std::to_string(i)},
                            {"machineId", "bench-" + std::to_string(i)},
                            {"nickName", "游客" + std::to_string(100001 + i)},
                            {"score", 100000}});
        }
        std::ofstream(dataDir / "accounts.json") << nlohmann::json{{"accounts", list}}.dump();
        servers::ServerConfig config;
        config.dataDir = dataDir;
        config.defaultPassword = kPassword;
        config.maxFramesPerSecond = 1000000;  // the figure is the servers', not the per-connection limit's
        suite = std::make_unique<servers::ServerSuite>(config);
        port = suite->start().logon;
    }
    ~Servers() {
        suite.reset();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<servers::ServerSuite> suite;
    std::uint16_t port = 0;
};

Servers& serversWith(int accounts) {
    static std::map<int, std::unique_ptr<Servers>> made;
    auto& slot = made[accounts];
    if (!slot) {
        made.clear();  // one size at a time
        made[accounts] = std::make_unique<Servers>(accounts);
        return *made[accounts];
    }
    return *slot;
}

class Client {
public:
    explicit Client(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
    }
    ~Client() { ::close(fd_); }

    // One guest login, answered.
    void login(const std::string& account) {
        logon::message::RequestFastRegister request;
        request.set_account(account);
        request.set_machineid(account);
        request.set_loginpass(kPassword);
        const auto frame = servers::encodeFrame(0, 0, request.SerializeAsString());
        if (::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
            throw std::runtime_error("send failed");
        for (;;) {
            if (auto reply = reader_.next()) {
                if (reply->main != 0 || reply->sub != 0) continue;
                common::message::ReplyPlayerDetailInfo record;
                if (!record.ParseFromString(reply->body) || record.errorcode() != 0)
                    throw std::runtime_error("login refused");
                return;
            }
            char buffer[4096];
            const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) throw std::runtime_error("connection lost");
            reader_.append(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }

private:
    int fd_ = -1;
    servers::FrameReader reader_;
};

void BM_ReturningGuestLogins(benchmark::State& state) {
    engine::Log::setLevel(engine::LogLevel::Warn);
    const int accounts = static_cast<int>(state.range(0));
    auto& servers = serversWith(accounts);
    std::vector<std::unique_ptr<Client>> clients;
    for (int c = 0; c < kClients; ++c)
        clients.push_back(std::make_unique<Client>(servers.port));
    std::mt19937 random(7);
    std::int64_t logins = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c) {
            std::vector<std::string> names;
            // Each client keeps to its own share of the accounts, so that no login replaces another
            // client's session (that costs a push, which is not what this measures).
            const auto share = static_cast<unsigned>(accounts / kClients);
            for (int i = 0; i < kLoginsPerClient; ++i) {
                const auto pick = static_cast<unsigned>(c) + kClients * static_cast<unsigned>(random() % share);
                names.push_back("bench-" + std::to_string(pick));
            }
            threads.emplace_back([&client = *clients[static_cast<std::size_t>(c)], names = std::move(names)] {
                for (const auto& name : names)
                    client.login(name);
            });
        }
        for (auto& thread : threads)
            thread.join();
        logins += kClients * kLoginsPerClient;
    }
    state.SetItemsProcessed(logins);
    state.counters["logins/s"] = benchmark::Counter(static_cast<double>(logins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReturningGuestLogins)->Arg(1000)->Arg(10000)->Arg(50000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
