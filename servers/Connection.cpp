/*
 * Moves frames between a client's socket and their handler, and keeps the limits that connections
 * share. Bytes read on the strand are cut into frames, queued in pending_ and handed on a run at a
 * time, with frameHandled() opening the way for the next. Outgoing frames collect in outgoing_
 * under sendMutex_ until flush() swaps them into one write, which waits while a SendGathering or
 * its hold counts on the connection. Locks nest with a connection's sendMutex_ outside and the
 * gate's mutex inside, so the gate closes connections after letting go of its own.
 */
#include "servers/Connection.h"

#include <google/protobuf/message_lite.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"

namespace servers {

ConnectionGate::ConnectionGate(Settings settings) : settings_(settings) {
    // A limit of 0 would refuse every new connection, so the rounded-down quarter is raised to at
    // least one: 3 / 4 = 0 becomes 1. With maxConnections still 0, admit() lets nobody in, so the
    // caller has to settle it before.
    if (settings_.maxPreLogin == 0) settings_.maxPreLogin = std::max<std::size_t>(1, settings_.maxConnections / 4);
}

bool ConnectionGate::admit(const std::string& address) {
    std::lock_guard lock(mutex_);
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
    std::lock_guard lock(mutex_);
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    --total_;
    if (!loggedIn) --preLogin_;
    if (--it->second == 0) byAddress_.erase(it);
}

void ConnectionGate::loggedIn() {
    std::lock_guard lock(mutex_);
    if (preLogin_ > 0) --preLogin_;
}

std::size_t ConnectionGate::open() const {
    std::lock_guard lock(mutex_);
    return total_;
}

bool ConnectionGate::holdPartial(std::size_t oldBytes, std::size_t newBytes) {
    std::lock_guard lock(mutex_);
    // oldBytes is already part of the sum. The new share is booked even when the answer is false:
    // with a total of 50, 10 of them from this connection and 30 now, the total is 70 until the
    // caller gives the 30 back by closing.
    partial_ = partial_ - oldBytes + newBytes;
    return partial_ <= settings_.partialFrameBudget;
}

// Replaces the connection's share, then drops the largest shares until the sum fits. With a budget
// of 100 and shares of 60, 30 and 20 the sum is 110; the 60 goes and 50 is left. The caller's own
// connection may be the one dropped. It is called with that connection's sendMutex_ held, so
// closeLater() must not take that lock.
void ConnectionGate::holdUnsent(Connection& connection, std::size_t bytes) {
    std::vector<std::shared_ptr<Connection>> slowest;
    {
        std::lock_guard lock(mutex_);
        auto it = unsentBy_.find(connection.id());
        const std::size_t before = it == unsentBy_.end() ? 0 : it->second.first;
        unsent_ = unsent_ - before + bytes;
        if (bytes == 0) {
            if (it != unsentBy_.end()) unsentBy_.erase(it);
        } else if (it == unsentBy_.end()) {
            unsentBy_.emplace(connection.id(), std::make_pair(bytes, connection.weak_from_this()));
        } else {
            it->second.first = bytes;
        }
        while (unsent_ > settings_.unsentBudget && !unsentBy_.empty()) {
            auto most = std::max_element(unsentBy_.begin(), unsentBy_.end(), [](const auto& a, const auto& b) {
                return a.second.first < b.second.first;
            });
            unsent_ -= most->second.first;
            // Kept for after the block, because closeLater() calls forget(), which locks mutex_
            // again. A connection that is already gone still gives up its share.
            if (auto peer = most->second.second.lock()) slowest.push_back(std::move(peer));
            unsentBy_.erase(most);
        }
    }
    // Outside the lock: a close only marks the connection and posts to its strand.
    for (const auto& peer : slowest)
        peer->closeLater("the slowest reader while the servers' budget for unsent replies is spent");
}

void ConnectionGate::forget(const Connection& connection) {
    std::lock_guard lock(mutex_);
    auto it = unsentBy_.find(connection.id());
    if (it == unsentBy_.end()) return;
    unsent_ -= it->second.first;
    unsentBy_.erase(it);
}

namespace {

// One thread's gathering. The shared pointers keep the members alive until it ends, so an address
// in the set cannot come to mean another connection.
struct Gathered {
    int depth = 0;
    std::vector<std::shared_ptr<Connection>> connections;
    std::unordered_set<const Connection*> members;
    SendGathering::Hold hold;
};
thread_local Gathered gathered;

}  // namespace

SendGathering::SendGathering() : outermost_(gathered.depth++ == 0) {}

SendGathering::~SendGathering() {
    --gathered.depth;
    if (!outermost_) return;
    // The state is moved out and reset before anything runs, so a gathering begun from within the
    // hold starts empty.
    auto connections = std::move(gathered.connections);
    gathered.connections.clear();
    gathered.members.clear();
    auto hold = std::move(gathered.hold);
    gathered.hold = nullptr;
    if (hold && !connections.empty()) {
        // Each connection trades its gathering for a hold before the hold is called, since the
        // release may run at once or on another thread.
        for (auto& connection : connections)
            connection->hold();
        hold([connections = std::move(connections)] {
            for (auto& connection : connections)
                connection->release();
        });
        return;
    }
    for (auto& connection : connections)
        connection->ungather();
}

bool SendGathering::active() {
    return gathered.depth > 0;
}

bool SendGathering::join(const Connection* connection) {
    return gathered.members.insert(connection).second;
}

void SendGathering::add(std::shared_ptr<Connection> connection) {
    gathered.connections.push_back(std::move(connection));
}

void SendGathering::holdUntil(Hold hold) {
    if (active()) gathered.hold = std::move(hold);
}

Connection::Connection(asio::ip::tcp::socket socket, Strand strand, ConnectionLimits limits, std::uint64_t id,
                       ConnectionGate& gate, std::string remoteAddress)
    : strand_(std::move(strand)),
      socket_(std::move(socket)),
      limits_(limits),
      id_(id),
      gate_(gate),
      remoteAddress_(std::move(remoteAddress)),
      reader_(limits.maxFrameBytes),
      idle_(strand_),
      frameDeadline_(strand_),
      loginDeadline_(strand_) {
    readBuffer_.resize(16 * 1024);
}

void Connection::start(FrameHandler onFrame, CloseHandler onClose) {
    asio::dispatch(strand_, [self = shared_from_this(), onFrame = std::move(onFrame),
                             onClose = std::move(onClose)]() mutable {
        self->onFrame_ = std::move(onFrame);
        self->onClose_ = std::move(onClose);
        if (!self->open_) return;
        self->armIdle();
        self->armLoginDeadline();
        self->readMore();
    });
}

void Connection::armLoginDeadline() {
    loginDeadline_.expires_after(limits_.loginDeadline);
    // The weak pointer lets a finished connection go while its timer still waits. A cancelled or
    // re-armed timer calls back with an error, which is not a timeout.
    loginDeadline_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock(); self && !self->loggedIn_) self->closeNow("no login in time");
    });
}

void Connection::readMore() {
    // One read at a time: reading_ covers a resume() that comes while a read is still out. A pause
    // ends the chain of reads here, and resume() starts it again.
    if (!open_ || paused_ || reading_) return;
    reading_ = true;
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(readBuffer_), [self](const asio::error_code& ec, std::size_t count) {
        self->reading_ = false;
        if (!self->open_) return;
        if (ec) {
            self->closeNow(ec == asio::error::eof ? "peer closed" : ec.message());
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
        if (reader_.oversize()) return closeNow("frame above the size limit");
        if (!frame) break;
        // Counted as they arrive, even when their handling has to wait.
        if (!withinRate()) return closeNow("too many frames per second");
        pending_.push_back(std::move(*frame));
        cut = true;
    }
    // Only a whole frame counts as activity; a trickle of bytes does not put off the idle timeout.
    if (cut) armIdle();
    const auto partial = reader_.buffered();
    const bool withinBudget = gate_.holdPartial(partialBytes_, partial);
    // Stored before the check below, so that closeNow() returns the share the gate has just
    // booked.
    partialBytes_ = partial;
    if (!withinBudget) return closeNow("the servers' budget for unfinished frames is spent");
    armFrameDeadline(cut);
    dispatchPending();
}

void Connection::dispatchPending() {
    // Tried after a read, after frameHandled() and after resume(); whichever comes last finds the
    // conditions met.
    if (!open_ || paused_ || handing_ || pending_.empty() || !onFrame_) return;
    handing_ = true;
    onFrame_(shared_from_this(), pending_);
}

void Connection::frameHandled(std::vector<Frame> unhandled) {
    asio::post(strand_, [self = shared_from_this(), unhandled = std::move(unhandled)]() mutable {
        if (self->open_) {
            // Back to front, so the order survives: an unhandled 3, 4 ahead of a waiting 5 is
            // pushed as 4, then 3, which gives 3, 4, 5.
            for (auto it = unhandled.rbegin(); it != unhandled.rend(); ++it)
                self->pending_.push_front(std::move(*it));
        }
        self->handing_ = false;
        self->dispatchPending();
    });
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
        if (auto self = weak.lock()) self->closeNow("idle for too long");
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
    // Reached with the first bytes of an unfinished frame. If whole frames were cut just before,
    // the leftover belongs to a newer frame, which gets its full time.
    deadlineArmed_ = true;
    frameDeadline_.expires_after(limits_.frameDeadline);
    frameDeadline_.async_wait([weak = weak_from_this()](const asio::error_code& ec) {
        if (ec) return;
        if (auto self = weak.lock()) self->closeNow("a frame did not arrive in time");
    });
}

void Connection::setLoggedIn() {
    asio::dispatch(strand_, [self = shared_from_this()] {
        // A player may log in again for another room, but the gate's pre-login count must drop
        // once per connection.
        if (self->loggedIn_ || !self->open_) return;
        self->loggedIn_ = true;
        self->gate_.loggedIn();
        self->loginDeadline_.cancel();
        self->armIdle();
    });
}

void Connection::pause() {
    // Just a flag: a read already under way still ends, and its frames wait in pending_ until
    // resume().
    paused_ = true;
}

void Connection::resume() {
    if (!paused_.exchange(false)) return;
    asio::post(strand_, [self = shared_from_this()] {
        self->dispatchPending();
        self->readMore();
    });
}

void Connection::send(std::uint16_t main, std::uint16_t sub, std::string_view body) {
    if (!open_ || closing_) return;
    bool tooMuch = false;
    bool post = false;
    const bool gathering = SendGathering::active();
    bool joined = false;
    {
        std::lock_guard lock(sendMutex_);
        // Asked again under the lock: closeNow() clears open_ before it empties outgoing_ under
        // this lock, so no frame is added after that.
        if (!open_ || closing_) return;
        if (outgoing_.size() + writingBytes_ + kFrameHeaderSize + body.size() > limits_.maxQueuedWriteBytes) {
            tooMuch = true;
        } else {
            outgoing_ += encodeFrame(main, sub, body);
            gate_.holdUnsent(*this, outgoing_.size() + writingBytes_);
            // The write waits for the strand's turn (or for the write under way, or for the sender's
            // gathering and what it holds), so that the frames sent meanwhile go with it.
            joined = gathering && SendGathering::join(this);
            if (joined) ++gatherings_;
            // The flush is posted when nothing else is due to pick the frame up: a flush already
            // posted, the completion of a write, the end of a gathering or a release.
            post = !gathering && !flushPosted_ && writingBytes_ == 0 && gatherings_ == 0 && holds_ == 0;
            if (post) flushPosted_ = true;
        }
    }
    if (tooMuch) return closeLater("peer does not read its replies");
    if (joined) return SendGathering::add(shared_from_this());
    if (!post) return;
    asio::post(strand_, [self = shared_from_this()] { self->flush(); });
}

void Connection::send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message) {
    send(main, sub, message.SerializeAsString());
}

void Connection::hold() {
    std::lock_guard lock(sendMutex_);
    ++holds_;
    --gatherings_;
}

void Connection::ungather() {
    std::lock_guard lock(sendMutex_);
    --gatherings_;
    flushWhenFree();
}

void Connection::release() {
    std::lock_guard lock(sendMutex_);
    --holds_;
    flushWhenFree();
}

void Connection::flushWhenFree() {
    // The last gathering or hold to end posts the flush; if a write is under way, its completion
    // calls flush() instead.
    if (gatherings_ > 0 || holds_ > 0 || flushPosted_ || writingBytes_ != 0) return;
    flushPosted_ = true;
    asio::post(strand_, [self = shared_from_this()] { self->flush(); });
}

void Connection::flush() {
    {
        std::lock_guard lock(sendMutex_);
        flushPosted_ = false;
        // Looked at afresh, since a gathering may have joined or the connection closed between the
        // post and this turn.
        if (!open_ || closing_ || writingBytes_ != 0 || outgoing_.empty() || gatherings_ > 0 || holds_ > 0) return;
        writing_.clear();
        // The buffer of a write must stay unchanged until it completes, so later frames go into
        // the emptied outgoing_.
        writing_.swap(outgoing_);
        writingBytes_ = writing_.size();
    }
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writing_), [self](const asio::error_code& ec, std::size_t) {
        if (!self->open_) return;
        if (ec) return self->closeNow(ec.message());
        {
            std::lock_guard lock(self->sendMutex_);
            self->writingBytes_ = 0;
            // A closing connection gives up its share; booking it again would count bytes that are
            // not going out.
            if (!self->closing_) self->gate_.holdUnsent(*self, self->outgoing_.size());
        }
        self->flush();
    });
}

void Connection::closeLater(std::string_view reason) {
    if (!open_ || closing_.exchange(true)) return;
    gate_.forget(*this);  // what is still unsent no longer counts
    asio::post(strand_, [self = shared_from_this(), text = std::string(reason)] { self->closeNow(text); });
}

void Connection::close(std::string_view reason) {
    if (strand_.running_in_this_thread()) return closeNow(reason);
    closing_ = true;  // nothing more goes out
    asio::post(strand_, [self = shared_from_this(), text = std::string(reason)] { self->closeNow(text); });
}

void Connection::closeNow(std::string_view reason) {
    if (!open_.exchange(false)) return;
    HC_LOG(Info) << "connection " << id_ << " closed: " << reason;
    asio::error_code ignored;
    idle_.cancel();
    frameDeadline_.cancel();
    loginDeadline_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    gate_.holdPartial(partialBytes_, 0);
    partialBytes_ = 0;
    pending_.clear();  // the write in flight stays until its aborted write returns
    {
        std::lock_guard lock(sendMutex_);
        outgoing_.clear();
    }
    gate_.forget(*this);
    if (onClose_) {
        // Moved out first, so what the handler captured is let go after this call and does not
        // stay with the connection.
        auto handler = std::move(onClose_);
        handler(shared_from_this());
    }
    onFrame_ = nullptr;
}

}  // namespace servers
