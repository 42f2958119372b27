#pragma once
// Accepts connections on one port and hands their frames to a router. Connections over the gate's
// counts are closed at once; when descriptors run out, a spare one lets the waiting connection be taken
// and closed, and accepting pauses for a while only when even that fails.
#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "servers/Connection.h"
#include "servers/Router.h"

namespace servers {

// A warning at most once per period, with the number of the ones kept back.
class ThrottledLog {
public:
    explicit ThrottledLog(std::chrono::seconds period) : period_(period) {}
    void warn(const std::string& text);

private:
    std::chrono::seconds period_;
    std::chrono::steady_clock::time_point last_{};
    int kept_ = 0;
};

// Raises the soft limit of open descriptors to the hard one; returns the limit now in force.
std::size_t raiseDescriptorLimit();

// Each connection gets a strand of its own; the router's handlers run on `services` (see Connection).
class Listener {
public:
    Listener(asio::io_context& io, Connection::Strand services, const std::string& bindAddress,
             std::uint16_t port, ConnectionLimits limits, ConnectionGate& gate, const Router& router,
             std::string name);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    std::uint16_t port() const { return port_; }
    // Stops accepting and closes every open connection. Called from a thread that is not the io pool's;
    // returns when every connection has closed (their close handlers are then posted to `services`).
    void stop();
    // Closes every open connection and goes on accepting new ones; returns as stop() does.
    void closeConnections(const char* reason);

private:
    void acceptNext();
    void acceptLater();
    bool refuseWithSpare();

    asio::io_context& io_;
    Connection::Strand strand_;  // the acceptor's
    Connection::Strand services_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer backOff_;
    std::chrono::milliseconds backOffTime_{0};
    ConnectionLimits limits_;
    ConnectionGate& gate_;
    const Router& router_;
    std::string name_;
    std::uint16_t port_ = 0;
    int spare_ = -1;  // a descriptor kept free for refusing connections when they run out
    std::uint64_t nextId_ = 1;
    std::mutex connectionsMutex_;
    std::condition_variable connectionGone_;
    std::map<std::uint64_t, ConnectionPtr> connections_;
    ThrottledLog refusedLog_{std::chrono::seconds(10)};
    ThrottledLog acceptLog_{std::chrono::seconds(10)};
};

}  // namespace servers
