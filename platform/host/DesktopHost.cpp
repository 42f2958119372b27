/*
 * Joins the client to its servers, payments and platform calls, all driven from the main loop.
 * Outgoing messages are checked, framed and queued on one of two connections; what comes back is
 * handed over while poll() runs the network callbacks, and passes through intoClient(), which
 * contains the client's exceptions. The counters in owed_ tie the two directions together: a
 * queued frame adds one, a delivered one takes one off, and a loss or replacement clears them, so
 * awaitsAnswer() can tell whether waiting makes sense.
 */
#include "host/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <exception>
#include <cstdio>
#include <random>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThreadQueue.h"
#include "host/Connection.h"
#include "host/HandTypeFunction.h"
#include "host/InstallationId.h"
#include "payment/OrderSignature.h"

// Handed to the spawned shell in openUrl(), so the browser starts with this process's environment.
extern char** environ;

namespace host {

namespace {

constexpr int kDefaultConnectSeconds = 5;

bool travelsToGameServer(int mainCmd) {
    return mainCmd == 150 || mainCmd == 151;
}

Connection::Limits limitsOf(const HostConfig& config) {
    // The values fill Limits by position: body size, then partial-frame timeout. The keep-alive
    // settings are not given and keep their defaults.
    return {config.maxFrameBody, std::chrono::milliseconds(config.partialFrameTimeoutMs)};
}

// Percent-encodes a form value so that it cannot end its field early: "a b&c" becomes "a%20b%26c".
// The loop variable is unsigned because a negative char would be out of range for isalnum() and
// would give a wrong index after the shift; '&' is 0x26, so its digits are kHex[2] and kHex[6].
std::string formEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string machineName() {
    std::array<char, 256> name{};
    // The last byte is held back and stays zero, since a name that is too long may be cut without
    // a terminator.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "desktop";
    return name.data();
}

}  // namespace

// Members are destroyed in reverse order, so the order here matters: the HTTP client goes before
// the queue it was given, and the connections let go before the io_context their sockets use.
struct DesktopHost::Network {
    asio::io_context io;
    // Without this guard the io_context would stop as soon as it ran out of work, and later poll()
    // calls would return without running anything until it was restarted.
    asio::executor_work_guard<asio::io_context::executor_type> keepPolling = asio::make_work_guard(io);
    std::shared_ptr<Connection> logon;
    std::shared_ptr<Connection> game;
    // Payment answers come back through this queue, drained in poll().
    engine::MainThreadQueue answers;
    std::unique_ptr<engine::HttpClient> http;
};

// Members are initialised in the order the class declares them, so config_ is ready when the
// others read it; the parameter itself has been moved from by then. The exit callback only sets a
// flag, leaving the main loop to read exitRequested() and stop.
DesktopHost::DesktopHost(HostConfig config)
    : config_(std::move(config)),
      classes_({config_.platform, config_.screenWidth, config_.screenHeight, config_.shareResult},
               {[this](const PaymentOrder& order) { pay(order); },
                [this](const std::string& url) { openUrl(url); }, [this] { exitRequested_ = true; }}),
      package_(config_.packageRoots),
      ticks_(config_.maxTicksPerAdvance),
      network_(std::make_unique<Network>()) {
    registerStandardFunctions(functions_);
}

// close() does not call the lost handlers, so no disconnect event reaches the client while the
// host is being destroyed.
DesktopHost::~DesktopHost() {
    if (network_->logon) network_->logon->close();
    if (network_->game) network_->game->close();
}

template <class Call>
void DesktopHost::intoClient(const char* entry, Call&& call) {
    // With no client attached the call is simply dropped. An exception stops here and is logged
    // under the entry's name; otherwise it would unwind through the io_context's poll or cut off
    // the remaining ticks.
    if (!client_) return;
    try {
        call(*client_);
    } catch (const std::exception& e) {
        HC_LOG(Error) << entry << " failed: " << e.what();
    }
}

void DesktopHost::poll() {
    // Runs only the handlers that are ready and returns without waiting for more.
    network_->io.poll();
    network_->answers.drain();
    classes_.runDeferred();
}

void DesktopHost::advanceClock(std::int64_t runningMs) {
    // Stored before the ticks run, so that a startLoading() made during one of them counts from
    // the new time.
    nowMs_ = runningMs;
    for (std::int64_t tick : ticks_.advanceTo(runningMs))
        intoClient("onHostTick", [tick](ClientEntryPoints& client) { client.onHostTick(tick); });
    for (double percent : loading_.advanceTo(runningMs))
        intoClient("loadProcess", [percent](ClientEntryPoints& client) { client.loadProcess(percent); });
}

bool DesktopHost::logonConnected() const {
    return network_->logon && network_->logon->state() == Connection::State::Open;
}

bool DesktopHost::gameConnected() const {
    return network_->game && network_->game->state() == Connection::State::Open;
}

bool DesktopHost::awaitsAnswer() const {
    auto connecting = [](const std::shared_ptr<Connection>& c) {
        return c && c->state() == Connection::State::Connecting;
    };
    if (connecting(network_->logon) || connecting(network_->game)) return true;
    if (network_->http && network_->http->busy()) return true;
    // Owed frames count only while their connection is open, because a closed one can no longer
    // answer. With three frames sent and two received on an open connection, one is owed and the
    // result is true.
    return (owed_.logon > 0 && logonConnected()) || (owed_.game > 0 && gameConnected());
}

void DesktopHost::deliverFrame(int conn, int mainCmd, int subCmd, const std::string& body) {
    HC_LOG(Debug) << "recv " << mainCmd << "/" << subCmd << " length " << body.size();
    // Settled before the client is called, so frames it sends in reply are added to an up-to-date
    // count. The test for zero matters because a server may send unasked and the unsigned counter
    // would wrap.
    if (std::size_t& owed = owedOn(conn); owed > 0) --owed;
    intoClient("recvNetMessage", [&](ClientEntryPoints& client) {
        client.recvNetMessage(conn, mainCmd, subCmd, body, body.size());
    });
}

void DesktopHost::reportLoss(int kind) {
    // Cleared before the event, so that anything the client sends from its handler is counted
    // afresh.
    owedOn(kind) = 0;
    const char* event = kind == kLogonConnection ? kProxyServerDisconnect : kGameServerDisconnect;
    intoClient("onHostEvent", [&](ClientEntryPoints& client) { client.onHostEvent(event, kind, ""); });
}

// ---- HostServices ----

void DesktopHost::hostSendMessage(int mainCmd, int subCmd, const std::string& body,
                                  std::optional<std::size_t> length) {
    // Without a length the whole body goes out; a shorter length sends only the beginning. For a
    // 10-byte body, length 4 sends the first four bytes and length 12 is refused.
    std::size_t size = length.value_or(body.size());
    // Both commands travel as 16-bit values. Unchecked, 70000 would be cut to 4464 by the cast
    // below and arrive as a different command.
    if (mainCmd < 0 || mainCmd > 0xFFFF || subCmd < 0 || subCmd > 0xFFFF || size > body.size() ||
        size > config_.maxFrameBody) {
        HC_LOG(Error) << "send " << mainCmd << "/" << subCmd << " length " << size
                      << " refused: cannot be framed";
        return;
    }
    HC_LOG(Debug) << "send " << mainCmd << "/" << subCmd << " length " << size;
    std::string frame = encodeFrame(static_cast<std::uint16_t>(mainCmd), static_cast<std::uint16_t>(subCmd),
                                    std::string_view(body).substr(0, size));

    if (travelsToGameServer(mainCmd)) {
        // A reference to the slot itself, so the connection created below is stored in the
        // network. The game connection is opened by the first frame that needs it, and again after
        // a loss.
        auto& game = network_->game;
        if (!game || game->state() == Connection::State::Closed) {
            owed_.game = 0;
            game = Connection::create(
                network_->io, "game", limitsOf(config_),
                {[this] {
                     intoClient("onHostEvent", [](ClientEntryPoints& client) {
                         client.onHostEvent(kGameLogin, kGameConnection, "");
                     });
                 },
                 [this](Frame& f) { deliverFrame(kGameConnection, f.mainCmd, f.subCmd, f.body); },
                 [this](const std::string&) {
                     // The slot is emptied before the client hears of the loss, so a send from its
                     // handler opens a new connection. The old object outlives this call because
                     // the callback that reported the failure still holds it.
                     network_->game.reset();
                     reportLoss(kGameConnection);
                 }});
            // open() only starts the work and calls no handler directly, so the slot is still
            // filled for the send below, which holds the frame until the connect completes.
            game->open(config_.gameServer, std::chrono::seconds(kDefaultConnectSeconds));
        }
        if (game->send(std::move(frame))) {
            ++owed_.game;
            ++framesSent_;
        }
        return;
    }
    auto& logon = network_->logon;
    // Unlike the game connection, this one is never opened on demand: connectProxyServer() must
    // come first. While it is still connecting, frames are accepted and held. After a loss the
    // closed object stays in the slot and its send() returns false, which leads here.
    if (!logon || !logon->send(std::move(frame))) {
        HC_LOG(Warn) << "send " << mainCmd << "/" << subCmd << " dropped: the logon connection is not open";
        return;
    }
    ++owed_.logon;
    ++framesSent_;
}

std::string DesktopHost::getUUID() {
    calls_.record("HCHostBridge", "getUUID");
    // Loaded on the first request and kept, so later calls return the same identifier without
    // going back to the settings file.
    if (!uuid_) uuid_ = loadOrCreateInstallationId(config_.settingsFile(), config_.recoverInstallationId);
    return *uuid_;
}

std::string DesktopHost::getTelName() {
    calls_.record("HCHostBridge", "getTelName");
    return config_.telName.empty() ? machineName() : config_.telName;
}

std::optional<std::string> DesktopHost::getData(const std::string& packagedPath) {
    calls_.record("HCHostBridge", "getData", {packagedPath});
    return package_.read(packagedPath);
}

void DesktopHost::clPay(const std::string& kind, const std::string& amount, const std::string& userId,
                        const std::string& channel, const std::string& methods) {
    calls_.record("HCHostBridge", "clPay", {kind, amount, userId, channel, methods});
    // The braces fill PaymentOrder by position, so the five values must stay in the order of its
    // fields. Orders from the platform classes go through the same pay().
    pay({kind, amount, userId, channel, methods});
}

void DesktopHost::automaticSingle(const std::string& spreadId, const std::string& userId) {
    calls_.record("HCHostBridge", "automaticSingle", {spreadId, userId});
}

void DesktopHost::connectProxyServer(const std::string& address, int mode) {
    calls_.record("HCHostBridge", "connectProxyServer", {address, mode});
    // The configured server is the starting point. The client's address replaces it only if the
    // configuration accepts such addresses and the text parses; the configured port is passed
    // along as the fallback.
    ServerAddress target = config_.logonServer;
    if (!address.empty() && config_.acceptClientAddress) {
        if (auto parsed = ServerAddress::parse(address, config_.logonServer.port)) {
            target = *parsed;
        } else {
            HC_LOG(Warn) << "connectProxyServer: \"" << address << "\" is not host[:port]; using "
                         << target.text();
        }
    }
    auto& logon = network_->logon;
    // The client gets no disconnect event for a connection it replaces itself. Callbacks still
    // pending on the old one find it closed and stop, so they cannot be taken for the new one's.
    if (logon) logon->close();
    owed_.logon = 0;  // the old connection's answers will not come
    // The client learns that this connection is up through an empty message with the ready
    // commands, whereas the game connection announces itself with an event.
    logon =
        Connection::create(network_->io, "logon", limitsOf(config_),
                           {[this] { deliverFrame(kLogonConnection, kReadyMainCmd, kReadySubCmd, ""); },
                            [this](Frame& f) { deliverFrame(kLogonConnection, f.mainCmd, f.subCmd, f.body); },
                            [this](const std::string&) { reportLoss(kLogonConnection); }});
    // A positive mode is the connect timeout in seconds: 8 gives eight seconds, while 0 or a
    // negative value gives the default five.
    logon->open(target, std::chrono::seconds(mode > 0 ? mode : kDefaultConnectSeconds));
}

void DesktopHost::disconnectProxyServer() {
    calls_.record("HCHostBridge", "disconnectProxyServer");
    if (network_->logon) network_->logon->close();
    network_->logon.reset();
    owed_.logon = 0;
}

void DesktopHost::requestIP() {
    calls_.record("HCHostBridge", "requestIP");
    loading_.requestIP();
}

void DesktopHost::render() {}

std::vector<HostValue> DesktopHost::callHostFunction(const std::string& name,
                                                     const std::vector<HostValue>& args) {
    // Recorded before the call, so a function that throws still appears in the log.
    calls_.record("callHostFunction", name, args);
    return functions_.call(name, args);
}

BridgeCall DesktopHost::callStaticMethod(const std::string& className, const std::string& method,
                                         const std::vector<HostValue>& args,
                                         std::function<void(const std::string&)> completion) {
    calls_.record(className, method, args);
    return classes_.call(className, method, args, std::move(completion));
}

std::string DesktopHost::platform() const {
    // Read from the platform classes' settings and not from config_, because setPlatform() changes
    // only the former.
    return std::string(platformName(classes_.settings().platform));
}

// ---- what the platform classes hand over ----

namespace {

// One id per purchase, so the payment server credits a retried request once and two purchases twice.
std::string newOrderId() {
    // Static, so the generator is seeded once and each order continues the same sequence. Zero
    // padding fixes the length at 8 + 16 + 16 = 40 characters, which fits the buffer with its
    // terminator.
    static std::mt19937_64 generator{std::random_device{}()};
    char id[48];
    std::snprintf(id, sizeof id, "desktop-%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return id;
}

}  // namespace

void DesktopHost::pay(const PaymentOrder& order) {
    if (config_.paymentUrl.empty()) {
        HC_LOG(Info) << "payment of " << order.amount << " for user " << order.userId
                     << " recorded; no payment server";
        return;
    }
    // Created with the first payment that has a server to go to. It is given the answers queue, so
    // the callback below runs inside poll().
    if (!network_->http) network_->http = std::make_unique<engine::HttpClient>(network_->answers, 1);
    std::string form = "userid=" + formEncode(order.userId) + "&amount=" + formEncode(order.amount) +
                       "&kind=" + formEncode(order.kind) + "&channel=" + formEncode(order.channel) +
                       "&methods=" + formEncode(order.methods);
    // The same id goes into the form and the signature. It needs no encoding, being made of
    // letters, digits and a hyphen. The signature is computed over the raw user id and amount, not
    // their percent-encoded forms.
    const std::string orderId = newOrderId();
    form += "&order=" + orderId + "&sign=" +
            payment::orderSignature(config_.paymentSecret, orderId, order.userId, "", order.amount);
    network_->http->post(
        config_.paymentUrl, form,
        [amount = order.amount, userId = order.userId](const engine::HttpResponse& response) {
            if (response.succeeded()) {
                HC_LOG(Info) << "payment of " << amount << " for user " << userId << " accepted";
            } else {
                HC_LOG(Warn) << "payment of " << amount << " for user " << userId << " refused ("
                             << response.status << " " << response.error << ")";
            }
        },
        10.0);
}

void DesktopHost::openUrl(const std::string& url) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It is case-sensitive, and other schemes are recorded but not opened.
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!config_.openUrls || !web) {
        // The log leaves out everything from the question mark on, since a query can carry user
        // data. Without one, find() gives npos and the whole address is logged.
        HC_LOG(Info) << "openWebUrl " << url.substr(0, url.find('?')) << " recorded";
        return;
    }
    // The shell backgrounds the browser and exits at once; the address goes as an argument, never as code.
    const char* argv[] = {"/bin/sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 &", "sh", url.c_str(), nullptr};
    pid_t pid = 0;
    // In the argument list "sh" becomes $0 and the address $1. posix_spawn() reports failure
    // through its return value, with zero meaning that the shell was started.
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        // Collects the shell's exit status so that no zombie process is left behind. The wait is
        // short because the shell does not wait for the browser.
        waitpid(pid, nullptr, 0);
    } else {
        HC_LOG(Warn) << "cannot start the browser";
    }
}

}  // namespace host
