#pragma once
// Accepts connections on one port and hands their frames to a router.
#include <asio.hpp>
#include <cstdint>
#include <map>
#include <string>

#include "servers/Connection.h"
#include "servers/Router.h"

namespace servers {

class Listener {
public:
    Listener(asio::io_context& io, const std::string& bindAddress, std::uint16_t port,
             ConnectionLimits limits, const Router& router, std::string name);

    std::uint16_t port() const { return port_; }
    // Stops accepting and closes every open connection.
    void stop();
    // Closes every open connection and goes on accepting new ones.
    void closeConnections(const char* reason);

private:
    void acceptNext();

    asio::ip::tcp::acceptor acceptor_;
    ConnectionLimits limits_;
    const Router& router_;
    std::string name_;
    std::uint16_t port_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, ConnectionPtr> connections_;
};

}  // namespace servers
