#pragma once
// A stand-in server for the host's connections: listens on a free loopback port, accepts connections,
// collects what they receive and writes whatever bytes a test wants. It runs on its own io_context, polled
// by the test alongside the host, so everything stays on the test's thread.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

namespace hosttest {

class LoopbackPeer {
public:
    LoopbackPeer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        acceptNext();
    }

    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
    void poll() {
        io_.restart();
        io_.poll();
    }

    std::size_t accepted() const { return links_.size(); }
    const std::string& received(std::size_t link) const { return links_.at(link)->received; }
    // The host closed its side (the peer read the end of the stream).
    bool closedByHost(std::size_t link) const { return links_.at(link)->ended; }

    // Each call is one write, so a test controls how the bytes are split.
    void send(std::size_t link, const std::string& bytes) {
        asio::error_code ignored;
        asio::write(links_.at(link)->socket, asio::buffer(bytes), ignored);
    }
    void close(std::size_t link) {
        asio::error_code ignored;
        links_.at(link)->socket.close(ignored);
    }
    void stopListening() {
        asio::error_code ignored;
        acceptor_.close(ignored);
    }

private:
    struct Link {
        explicit Link(asio::io_context& io) : socket(io) {}
        asio::ip::tcp::socket socket;
        std::array<char, 4096> buffer{};
        std::string received;
        bool ended = false;
    };

    void acceptNext() {
        auto link = std::make_shared<Link>(io_);
        acceptor_.async_accept(link->socket, [this, link](const asio::error_code& ec) {
            if (ec) return;
            links_.push_back(link);
            readFrom(link);
            acceptNext();
        });
    }
    void readFrom(const std::shared_ptr<Link>& link) {
        link->socket.async_read_some(asio::buffer(link->buffer),
                                     [this, link](const asio::error_code& ec, std::size_t n) {
                                         if (ec) {
                                             link->ended = true;
                                             return;
                                         }
                                         link->received.append(link->buffer.data(), n);
                                         readFrom(link);
                                     });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<Link>> links_;
};

}  // namespace hosttest
