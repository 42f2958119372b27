#pragma once
// The native host shell of the desktop. It owns the logon (proxy) and game-server connections, frames the
// client's messages and routes them by main command (150 and 151 to the game server), reads packaged
// files, keeps the device identifier, stands in for the platform classes, and drives the client: received
// messages and connection events from poll(), ticks and load progress from advanceClock(). Every call into
// the client happens on the main thread inside one of those two.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/CallLog.h"
#include "host/HostConfig.h"
#include "host/HostFunctions.h"
#include "host/HostServices.h"
#include "host/LoadProgress.h"
#include "host/PackageFiles.h"
#include "host/PlatformClasses.h"
#include "host/TickClock.h"

namespace host {

class DesktopHost final : public HostServices {
public:
    explicit DesktopHost(HostConfig config);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The client must stay alive while attached.
    void attach(ClientEntryPoints& client) { client_ = &client; }
    void detach() { client_ = nullptr; }

    // Socket I/O, finished payments and platform completions; never blocks.
    void poll();
    // The host's running time: a tick for every 50 ms boundary passed, and the load-progress reports due.
    void advanceClock(std::int64_t runningMs);
    // Starts the load-progress schedule at the current running time.
    void startLoading() { loading_.start(nowMs_); }

    void registerFunction(const std::string& name, HostFunctions::Function function) {
        functions_.registerFunction(name, std::move(function));
    }
    const CallLog& calls() const { return calls_; }
    const std::string& clipboard() const { return classes_.clipboard(); }
    bool exitRequested() const { return exitRequested_; }
    void setPlatform(Platform platform) { classes_.settings().platform = platform; }
    bool logonConnected() const;
    bool gameConnected() const;
    // Whether the client is owed an answer: a connection is being opened, an open connection has been sent
    // more frames than it has sent back, or a payment is on its way. A headless run waits on it before its
    // clock moves on.
    bool awaitsAnswer() const;
    // Gives up on the answers still owed (a request the servers leave unanswered), so later sends wait
    // only for their own.
    void forgiveOwed() { owed_ = {}; }
    // Frames handed to a connection so far.
    std::uint64_t framesSent() const { return framesSent_; }
    const HostConfig& config() const { return config_; }

    // ---- HostServices ----
    void hostSendMessage(int mainCmd, int subCmd, const std::string& body,
                         std::optional<std::size_t> length) override;
    std::string getUUID() override;
    std::string getTelName() override;
    std::optional<std::string> getData(const std::string& packagedPath) override;
    void clPay(const std::string& kind, const std::string& amount, const std::string& userId,
               const std::string& channel, const std::string& methods) override;
    void automaticSingle(const std::string& spreadId, const std::string& userId) override;
    void connectProxyServer(const std::string& address, int mode) override;
    void disconnectProxyServer() override;
    void requestIP() override;
    void render() override;
    std::vector<HostValue> callHostFunction(const std::string& name,
                                            const std::vector<HostValue>& args) override;
    BridgeCall callStaticMethod(const std::string& className, const std::string& method,
                                const std::vector<HostValue>& args,
                                std::function<void(const std::string&)> completion = {}) override;
    std::string platform() const override;

private:
    struct Network;
    template <class Call>
    void intoClient(const char* entry, Call&& call);
    void pay(const PaymentOrder& order);
    void openUrl(const std::string& url);
    void deliverFrame(int conn, int mainCmd, int subCmd, const std::string& body);
    void reportLoss(int kind);

    HostConfig config_;
    ClientEntryPoints* client_ = nullptr;
    CallLog calls_;
    PlatformClasses classes_;
    HostFunctions functions_;
    PackageFiles package_;
    TickClock ticks_;
    LoadProgress loading_;
    std::optional<std::string> uuid_;
    std::int64_t nowMs_ = 0;
    // Per connection (logon, game): frames sent and not yet paid for by a frame received on it.
    struct Owed {
        std::size_t logon = 0;
        std::size_t game = 0;
    };
    std::size_t& owedOn(int conn) { return conn == kGameConnection ? owed_.game : owed_.logon; }
    Owed owed_;
    std::uint64_t framesSent_ = 0;
    bool exitRequested_ = false;
    std::unique_ptr<Network> network_;
};

}  // namespace host
