#pragma once
// The product's web endpoints over HTTP: notice, banner and share pages, the price lists, the
// first-recharge query and the payment endpoint that the host's payment stand-in calls.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "servers/ServerContext.h"

namespace httplib {
class Server;
}

namespace servers {

class WebService {
public:
    // Runs a job on the io_context's thread and waits for it; the only way HTTP handlers touch state.
    using RunOnIo = std::function<void(std::function<void()>)>;
    // Pushes (1, 2) to the player's logon connection; runs on the io thread.
    using RechargePush = std::function<void(std::int64_t userId, std::int64_t coins)>;

    WebService(ServerContext& context, RunOnIo runOnIo, RechargePush push);
    ~WebService();

    // Binds the port (0 = any) and serves on a thread of its own; returns the bound port.
    std::uint16_t start(const std::string& bindAddress, std::uint16_t port);
    void stop();

    // Test switch: answer a path with this status and body instead of its real content.
    void overridePath(const std::string& path, int status, const std::string& body);
    void clearOverrides();

private:
    void routes();
    // Credits a price item; a payment that names its order (or request) id credits once however often
    // it is sent.
    std::string pay(const std::string& userId, const std::string& item, const std::string& amount,
                    const std::string& orderId, int& status);
    std::string firstRecharge(const std::string& userId, int& status);

    ServerContext& context_;
    RunOnIo runOnIo_;
    RechargePush push_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::mutex overridesMutex_;
    std::map<std::string, std::pair<int, std::string>> overrides_;
};

}  // namespace servers
