#include "servers/Connection.h"

#include <google/protobuf/message_lite.h>

#include "engine/base/Log.h"

namespace servers {

Connection::Connection(asio::ip::tcp::socket socket, ConnectionLimits limits, std::uint64_t id)
    : socket_(std::move(socket)), limits_(limits), id_(id), reader_(limits.maxFrameBytes) {
    asio::error_code ec;
    auto endpoint = socket_.remote_endpoint(ec);
    if (!ec) remoteAddress_ = endpoint.address().to_string();
    readBuffer_.resize(64 * 1024);
}

void Connection::start(FrameHandler onFrame, CloseHandler onClose) {
    onFrame_ = std::move(onFrame);
    onClose_ = std::move(onClose);
    readMore();
}

void Connection::readMore() {
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(readBuffer_), [self](const asio::error_code& ec, std::size_t count) {
        if (!self->open_) return;
        if (ec) {
            self->close(ec == asio::error::eof ? "peer closed" : ec.message());
            return;
        }
        self->handleBytes(count);
        if (self->open_) self->readMore();
    });
}

void Connection::handleBytes(std::size_t count) {
    reader_.append(std::string_view(readBuffer_.data(), count));
    while (open_) {
        auto frame = reader_.next();
        if (reader_.oversize()) {
            close("frame above the size limit");
            return;
        }
        if (!frame) return;
        if (!withinRate()) {
            close("too many frames per second");
            return;
        }
        onFrame_(shared_from_this(), std::move(*frame));
    }
}

bool Connection::withinRate() {
    const auto now = std::chrono::steady_clock::now();
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        framesInWindow_ = 0;
    }
    return ++framesInWindow_ <= limits_.maxFramesPerSecond;
}

void Connection::send(std::uint16_t main, std::uint16_t sub, std::string_view body) {
    if (!open_) return;
    writeQueue_.push_back(encodeFrame(main, sub, body));
    if (writeQueue_.size() == 1) writeNext();
}

void Connection::send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message) {
    send(main, sub, message.SerializeAsString());
}

void Connection::writeNext() {
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writeQueue_.front()),
                      [self](const asio::error_code& ec, std::size_t) {
                          if (!self->open_) return;
                          if (ec) {
                              self->close(ec.message());
                              return;
                          }
                          self->writeQueue_.pop_front();
                          if (!self->writeQueue_.empty()) self->writeNext();
                      });
}

void Connection::close(std::string_view reason) {
    if (!open_) return;
    open_ = false;
    HC_LOG(Info) << "connection " << id_ << " closed: " << reason;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    if (onClose_) {
        auto handler = std::move(onClose_);
        handler(shared_from_this());
    }
    onFrame_ = nullptr;
}

}  // namespace servers
