#pragma once
// One client connection: reads frames, enforces the size and rate limits, and queues writes.
// Every member runs on the io_context's thread.
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "servers/Frame.h"

namespace google::protobuf {
class MessageLite;
}

namespace servers {

struct ConnectionLimits {
    std::size_t maxFrameBytes = kDefaultMaxFrameBytes;
    int maxFramesPerSecond = 200;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    using FrameHandler = std::function<void(const std::shared_ptr<Connection>&, Frame&&)>;
    using CloseHandler = std::function<void(const std::shared_ptr<Connection>&)>;

    Connection(asio::ip::tcp::socket socket, ConnectionLimits limits, std::uint64_t id);

    void start(FrameHandler onFrame, CloseHandler onClose);
    void send(std::uint16_t main, std::uint16_t sub, std::string_view body = {});
    void send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message);
    void send(MessagePair pair, std::string_view body = {}) { send(pair.first, pair.second, body); }
    void send(MessagePair pair, const google::protobuf::MessageLite& message) {
        send(pair.first, pair.second, message);
    }
    // Drops the connection at once; the reason goes to the log.
    void close(std::string_view reason);

    std::uint64_t id() const { return id_; }
    bool isOpen() const { return open_; }
    const std::string& remoteAddress() const { return remoteAddress_; }

private:
    void readMore();
    void handleBytes(std::size_t count);
    bool withinRate();
    void writeNext();

    asio::ip::tcp::socket socket_;
    ConnectionLimits limits_;
    std::uint64_t id_;
    std::string remoteAddress_;
    FrameReader reader_;
    std::string readBuffer_;
    std::deque<std::string> writeQueue_;
    FrameHandler onFrame_;
    CloseHandler onClose_;
    bool open_ = true;
    std::chrono::steady_clock::time_point windowStart_{};
    int framesInWindow_ = 0;
};

using ConnectionPtr = std::shared_ptr<Connection>;

}  // namespace servers
