#include "servers/Listener.h"

#include "engine/base/Log.h"

namespace servers {

Listener::Listener(asio::io_context& io, const std::string& bindAddress, std::uint16_t port,
                   ConnectionLimits limits, const Router& router, std::string name)
    : acceptor_(io), limits_(limits), router_(router), name_(std::move(name)) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(bindAddress), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    acceptNext();
}

void Listener::acceptNext() {
    acceptor_.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if (ec) {
            if (ec == asio::error::operation_aborted) return;
            HC_LOG(Warn) << name_ << " accept failed: " << ec.message();
            if (acceptor_.is_open()) acceptNext();
            return;
        }
        // Connection ids are unique across listeners, so services can key their state by them.
        const auto id = (static_cast<std::uint64_t>(port_) << 40) | nextId_++;
        auto connection = std::make_shared<Connection>(std::move(socket), limits_, id);
        connections_[id] = connection;
        connection->start([this](const ConnectionPtr& c, Frame&& frame) { router_.dispatch(c, frame); },
                          [this](const ConnectionPtr& c) {
                              router_.closed(c);
                              connections_.erase(c->id());
                          });
        acceptNext();
    });
}

void Listener::stop() {
    asio::error_code ignored;
    acceptor_.close(ignored);
    closeConnections("server stopping");
}

void Listener::closeConnections(const char* reason) {
    auto open = connections_;
    for (auto& [id, connection] : open)
        connection->close(reason);
    connections_.clear();
}

}  // namespace servers
