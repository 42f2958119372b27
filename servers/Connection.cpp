#include "servers/Connection.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace servers {

ConnectionGate::ConnectionGate(Settings settings) : settings_(settings) {
    if (settings_.maxPreLogin == 0) settings_.maxPreLogin = std::max<std::size_t>(1, settings_.maxConnections / 4);
}

bool ConnectionGate::admit(const std::string& address) {
    auto& mine = byAddress_[address];
    if (total_ >= settings_.maxConnections || preLogin_ >= settings_.maxPreLogin || mine >= settings_.maxPerAddress) {
        if (mine == 0) byAddress_.erase(address);
        return false;
    }
    ++mine;
    ++total_;
    ++preLogin_;
    return true;
}

void ConnectionGate::release(const std::string& address, bool loggedIn) {
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    --total_;
    if (!loggedIn) --preLogin_;
    if (--it->second == 0) byAddress_.erase(it);
}

void ConnectionGate::loggedIn() {
    if (preLogin_ > 0) --preLogin_;
}

bool ConnectionGate::holdPartial(std::size_t oldBytes, std::size_t newBytes) {
    partial_ = partial_ - oldBytes + newBytes;
    return partial_ <= settings_.partialFrameBudget;
}

void ConnectionGate::holdUnsent(Connection& connection, std::size_t oldBytes, std::size_t newBytes) {
    unsent_ = unsent_ - oldBytes + newBytes;
    if (newBytes == 0) {
        unsentBy_.erase(connection.id());
    } else {
        unsentBy_[connection.id()] = {newBytes, connection.weak_from_this()};
    }
    while (unsent_ > settings_.unsentBudget && !unsentBy_.empty()) {
        auto slowest = std::max_element(unsentBy_.begin(), unsentBy_.end(), [](const auto& a, const auto& b) {
            return a.second.first < b.second.first;
        });
        auto peer = slowest->second.second.lock();
        if (!peer) {
            unsent_ -= slowest->second.first;
            unsentBy_.erase(slowest);
            continue;
        }
        peer->closeLater("the slowest reader while the servers' budget for unsent replies is spent");  // forgets it
    }
}

void ConnectionGate::forget(const Connection& connection) {
    auto it = unsentBy_.find(connection.id());
    if (it == unsentBy_.end()) return;
    unsent_ -= it->second.first;
    unsentBy_.erase(it);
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
      frameDeadline_(socket_.get_executor()),
      loginDeadline_(socket_.get_executor()) {
    readBuffer_.resize(16 * 1024);
}

void Connection::start(FrameHandler onFrame, CloseHandler onClose) {
    onFrame_ = std::move(onFrame);
    onClose_ = std::move(onClose);
    armIdle();
    armLoginDeadline();
    readMore();
}

void Connection::armLoginDeadline() {
    loginDeadline_.expires_after(limits_.loginDeadline);
    loginDeadline_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock(); self && !self->loggedIn_) self->close("no login in time");
    });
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
    if (loggedIn_ || !open_) return;
    loggedIn_ = true;
    gate_.loggedIn();
    loginDeadline_.cancel();
    armIdle();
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
    if (!open_ || closing_) return;
    if (queuedBytes_ + kFrameHeaderSize + body.size() > limits_.maxQueuedWriteBytes)
        return closeLater("peer does not read its replies");
    const auto before = queuedBytes_;
    outgoing_ += encodeFrame(main, sub, body);
    queuedBytes_ = outgoing_.size() + writing_.size();
    queuedChanged(before);
    if (!open_ || closing_ || !writing_.empty() || flushPosted_) return;
    // The write waits for the end of this turn, so that the frames sent meanwhile go with it.
    flushPosted_ = true;
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
        self->flushPosted_ = false;
        self->flush();
    });
}

void Connection::send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message) {
    send(main, sub, message.SerializeAsString());
}

void Connection::queuedChanged(std::size_t before) {
    if (!closing_ && open_ && before != queuedBytes_) gate_.holdUnsent(*this, before, queuedBytes_);
}

void Connection::flush() {
    if (!open_ || !writing_.empty() || outgoing_.empty()) return;
    writing_.swap(outgoing_);
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writing_), [self](const asio::error_code& ec, std::size_t) {
        if (!self->open_) return;
        if (ec) return self->close(ec.message());
        const auto before = self->queuedBytes_;
        self->writing_.clear();
        self->queuedBytes_ = self->outgoing_.size();
        self->queuedChanged(before);
        self->flush();
    });
}

void Connection::closeLater(std::string_view reason) {
    if (!open_ || closing_) return;
    closing_ = true;
    outgoing_.clear();
    gate_.forget(*this);  // what is still unsent no longer counts
    asio::post(socket_.get_executor(), [self = shared_from_this(), text = std::string(reason)] { self->close(text); });
}

void Connection::close(std::string_view reason) {
    if (!open_) return;
    open_ = false;
    HC_LOG(Info) << "connection " << id_ << " closed: " << reason;
    asio::error_code ignored;
    idle_.cancel();
    frameDeadline_.cancel();
    loginDeadline_.cancel();
    gate_.forget(*this);
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    gate_.holdPartial(partialBytes_, 0);
    partialBytes_ = 0;
    pending_.clear();  // the write in flight stays until its aborted write returns
    outgoing_.clear();
    if (onClose_) {
        auto handler = std::move(onClose_);
        handler(shared_from_this());
    }
    onFrame_ = nullptr;
}

}  // namespace servers
