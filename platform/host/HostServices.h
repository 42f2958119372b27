#pragma once
// The boundary between the client and the native host that runs it: the entry points the host calls on the
// client, and the services the client calls on the host. Both sides run on the one main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace host {

// Connection kinds, as the host's events name them.
inline constexpr int kLogonConnection = 1;
inline constexpr int kGameConnection = 2;

// Delivered through recvNetMessage, with an empty body, once a requested logon connection is up.
inline constexpr int kReadyMainCmd = 1000;
inline constexpr int kReadySubCmd = 2;

inline constexpr const char* kProxyServerDisconnect = "ProxyServerDisconnect";
inline constexpr const char* kGameServerDisconnect = "GameServerDisconnect";
inline constexpr const char* kGameLogin = "GameLogin";

// The client's entry points, which the host calls. The client implements this.
class ClientEntryPoints {
public:
    virtual ~ClientEntryPoints() = default;
    virtual void recvNetMessage(int conn, int mainCmd, int subCmd, const std::string& data,
                                std::size_t length) = 0;
    virtual std::string onHostEvent(const std::string& event, int kind, const std::string& extra) = 0;
    virtual std::shared_ptr<engine::Node> onHostCreateLayout(const std::string& moduleName, int kind,
                                                             const std::string& extra) = 0;
    // nullopt: the host gave no time.
    virtual void onHostTick(std::optional<std::int64_t> runningMs) = 0;
    virtual void loadProcess(double percent) = 0;
};

// A value crossing to the host's platform classes: text, integer, number, bool, or a record.
using HostValue = nlohmann::ordered_json;

// "Went through" and the method's result.
struct BridgeCall {
    bool ok = false;
    HostValue result;
};

// What the client calls on the host.
class HostServices {
public:
    virtual ~HostServices() = default;
    // An empty body with no length is a body of length 0.
    virtual void hostSendMessage(int mainCmd, int subCmd, const std::string& body,
                                 std::optional<std::size_t> length) = 0;

    // HCHostBridge operations
    virtual std::string getUUID() = 0;
    virtual std::string getTelName() = 0;
    // nullopt: missing or refused.
    virtual std::optional<std::string> getData(const std::string& packagedPath) = 0;
    virtual void clPay(const std::string& kind, const std::string& amount, const std::string& userId,
                       const std::string& channel, const std::string& methods) = 0;
    virtual void automaticSingle(const std::string& spreadId, const std::string& userId) = 0;
    virtual void connectProxyServer(const std::string& address, int mode) = 0;
    virtual void disconnectProxyServer() = 0;
    virtual void requestIP() = 0;
    virtual void render() = 0;

    // Up to four results; an unknown name gives none.
    virtual std::vector<HostValue> callHostFunction(const std::string& name,
                                                    const std::vector<HostValue>& args) = 0;

    // Static methods of the platform classes "AppActivity", "AppController", "IosBridge". A completion, when
    // the method takes one, is called later from the host's loop, never from inside this call.
    virtual BridgeCall callStaticMethod(const std::string& className, const std::string& method,
                                        const std::vector<HostValue>& args,
                                        std::function<void(const std::string&)> completion = {}) = 0;

    // "windows", "android", "iphone", "ipad"
    virtual std::string platform() const = 0;
};

}  // namespace host
