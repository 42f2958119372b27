#pragma once
// The product's web endpoints over HTTP: notice, banner and share pages, the price lists, the
// first-recharge query and the payment endpoint that the host's payment stand-in calls, which credits
// only orders signed with the shared payment secret.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "servers/HttpServer.h"
#include "servers/ServerContext.h"

namespace servers {

class WebService {
public:
    // Runs a job on the services' strand and waits for it; the only way HTTP handlers touch state.
    using RunOnIo = std::function<void(std::function<void()>)>;
    // Pushes (1, 2) to the player's logon connection; runs on the services' strand.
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
    HttpAnswer handle(const HttpRequest& request);
    // Credits a price item for a signed order; an order credits once however often it is sent.
    std::string pay(const std::string& userId, const std::string& item, const std::string& amount,
                    const std::string& orderId, const std::string& signature, int& status);
    std::string firstRecharge(const std::string& userId, int& status);

    ServerContext& context_;
    RunOnIo runOnIo_;
    RechargePush push_;
    std::mutex overridesMutex_;
    std::map<std::string, std::pair<int, std::string>> overrides_;
    HttpServer server_;  // last: stopped first, while what its handler uses is still there
};

}  // namespace servers
