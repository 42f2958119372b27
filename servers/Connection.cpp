#include "servers/Connection.h"

#include <google/protobuf/message_lite.h>

#include "engine/base/Log.h"

namespace servers {

bool ConnectionGate::admit(const std::string& address) {
    auto& mine = byAddress_[address];
    if (total_ >= settings_.maxConnections || mine >= settings_.maxPerAddress) {
        if (mine == 0) byAddress_.erase(address);
        return false;
    }
    ++mine;
    ++total_;
    return true;
}

void ConnectionGate::release(const std::string& address) {
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    --total_;
    if (--it->second == 0) byAddress_.erase(it);
}

bool ConnectionGate::holdPartial(std::size_t oldBytes, std::size_t newBytes) {
    partial_ = partial_ - oldBytes + newBytes;
    return partial_ <= settings_.partialFrameBudget;
}

Connection::Connection(asio::ip::tcp::socket socket, ConnectionLimits limits, std::uint64_t id,
                       ConnectionGate& gate, std::string remoteAddress)
    : socket_(std::move(socket)),
      limits_(limits),
      id_(id),
      gate_(gate),
      remoteAddress_(std::move(remoteAddress)),
      reader_(limits.maxFrameBytes),
      idle_(socket_.get_executor()),
      frameDeadline_(socket_.get_executor()) {
    readBuffer_.resize(16 * 1024);
}

void Connection::start(FrameHandler onFrame, CloseHandler onClose) {
    onFrame_ = std::move(onFrame);
    onClose_ = std::move(onClose);
    armIdle();
    readMore();
}

void Connection::readMore() {
    if (!open_ || paused_ || reading_) return;
    reading_ = true;
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(readBuffer_), [self](const asio::error_code& ec, std::size_t count) {
        self->reading_ = false;
        if (!self->open_) return;
        if (ec) {
            self->close(ec == asio::error::eof ? "peer closed" : ec.message());
            return;
        }
        self->handleBytes(count);
        self->readMore();
    });
}

void Connection::handleBytes(std::size_t count) {
    reader_.append(std::string_view(readBuffer_.data(), count));
    bool cut = false;
    while (open_) {
        auto frame = reader_.next();
        if (reader_.oversize()) return close("frame above the size limit");
        if (!frame) break;
        // Counted as they arrive, even when their handling has to wait.
        if (!withinRate()) return close("too many frames per second");
        pending_.push_back(std::move(*frame));
        cut = true;
    }
    if (cut) armIdle();
    const auto partial = reader_.buffered();
    const bool withinBudget = gate_.holdPartial(partialBytes_, partial);
    partialBytes_ = partial;
    if (!withinBudget) return close("the servers' budget for unfinished frames is spent");
    armFrameDeadline(cut);
    dispatchPending();
}

void Connection::dispatchPending() {
    auto self = shared_from_this();
    while (open_ && !paused_ && !pending_.empty()) {
        Frame frame = std::move(pending_.front());
        pending_.pop_front();
        onFrame_(self, std::move(frame));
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

void Connection::armIdle() {
    idle_.expires_after(loggedIn_ ? limits_.idleAfterLogin : limits_.idleBeforeLogin);
    idle_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock()) self->close("idle for too long");
    });
}

void Connection::armFrameDeadline(bool newFrame) {
    if (partialBytes_ == 0) {
        if (deadlineArmed_) frameDeadline_.cancel();
        deadlineArmed_ = false;
        return;
    }
    // The deadline runs from the first byte of a frame; more bytes of the same frame do not extend it.
    if (deadlineArmed_ && !newFrame) return;
    deadlineArmed_ = true;
    frameDeadline_.expires_after(limits_.frameDeadline);
    frameDeadline_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock()) self->close("a frame did not arrive in time");
    });
}

void Connection::setLoggedIn() {
    if (loggedIn_) return;
    loggedIn_ = true;
    if (open_) armIdle();
}

void Connection::pause() {
    paused_ = true;
}

void Connection::resume() {
    if (!paused_) return;
    paused_ = false;
    dispatchPending();
    readMore();
}

void Connection::send(std::uint16_t main, std::uint16_t sub, std::string_view body) {
    if (!open_) return;
    auto frame = encodeFrame(main, sub, body);
    if (queuedBytes_ + frame.size() > limits_.maxQueuedWriteBytes) return close("peer does not read its replies");
    queuedBytes_ += frame.size();
    writeQueue_.push_back(std::move(frame));
    if (writeQueue_.size() == 1) writeNext();
}

void Connection::send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message) {
    send(main, sub, message.SerializeAsString());
}

void Connection::writeNext() {
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writeQueue_.front()), [self](const asio::error_code& ec, std::size_t) {
        if (!self->open_) return;
        if (ec) return self->close(ec.message());
        self->queuedBytes_ -= self->writeQueue_.front().size();
        self->writeQueue_.pop_front();
        if (!self->writeQueue_.empty()) self->writeNext();
    });
}

void Connection::close(std::string_view reason) {
    if (!open_) return;
    open_ = false;
    HC_LOG(Info) << "connection " << id_ << " closed: " << reason;
    asio::error_code ignored;
    idle_.cancel();
    frameDeadline_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    gate_.holdPartial(partialBytes_, 0);
    partialBytes_ = 0;
    pending_.clear();  // the write queue stays until its aborted write returns
    if (onClose_) {
        auto handler = std::move(onClose_);
        handler(shared_from_this());
    }
    onFrame_ = nullptr;
}

}  // namespace servers
