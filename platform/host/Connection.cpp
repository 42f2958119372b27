/*
 * Drives one socket from Idle through Connecting and Open to Closed as a chain of Asio callbacks.
 * open() finds the endpoints, connectTo() tries them, and connected() starts a read loop and a
 * write queue that each renew themselves from their own callbacks. Each callback holds a shared
 * pointer to the connection and checks state_ before acting, because a close can come while the
 * operation is still pending. fail() and close() both end in shut(), but only fail() tells the
 * lost handler.
 */
#include "host/Connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "engine/base/Log.h"

namespace host {

namespace {

// A refused option is only logged, so the connection goes on without probes or with the system's
// timing. With the default values a silent peer is given up after 30 + 3 * 10 = 60 seconds.
void setKeepAlive(asio::ip::tcp::socket& socket, const Connection::KeepAlive& keepAlive) {
    asio::error_code ec;
    socket.set_option(asio::socket_base::keep_alive(keepAlive.enabled), ec);
    if (ec) {
        HC_LOG(Warn) << "cannot switch on keep-alive: " << ec.message();
        return;
    }
    if (!keepAlive.enabled) return;
    const int fd = socket.native_handle();
    const int idle = static_cast<int>(keepAlive.idle.count());
    const int interval = static_cast<int>(keepAlive.interval.count());
    const int probes = keepAlive.probes;
    // The system's defaults wait two hours before the first probe; these find a silent peer in about a
    // minute.
    if (::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) != 0) {
        HC_LOG(Warn) << "keep-alive keeps the system's timing";
    }
}

}  // namespace

// The constructor is private, so every connection is owned by a shared pointer from the start.
// shared_from_this() depends on that, and std::make_shared could not reach the constructor.
std::shared_ptr<Connection> Connection::create(asio::io_context& io, std::string name, Limits limits,
                                               Handlers handlers) {
    return std::shared_ptr<Connection>(new Connection(io, std::move(name), limits, std::move(handlers)));
}

Connection::Connection(asio::io_context& io, std::string name, Limits limits, Handlers handlers)
    : socket_(io),
      resolver_(io),
      timer_(io),
      name_(std::move(name)),
      limits_(limits),
      handlers_(std::move(handlers)),
      parser_(limits.maxBody) {}

// Pending operations share ownership, so this runs only when none of them holds the connection any
// more. Repeating shut() after an earlier close does no harm.
Connection::~Connection() {
    shut();
}

void Connection::open(const ServerAddress& address, std::chrono::milliseconds connectTimeout) {
    // A connection is opened once. After a close a new object is needed, since nothing leads back
    // to Idle.
    if (state_ != State::Idle) return;
    state_ = State::Connecting;
    HC_LOG(Info) << name_ << " connection to " << address.text();

    auto self = shared_from_this();
    // One deadline covers both the name lookup and the connect. Cancelling cannot recall a
    // callback that is already queued, so the state is tested as well as the error.
    timer_.expires_after(connectTimeout);
    timer_.async_wait([self](const asio::error_code& ec) {
        if (!ec && self->state_ == State::Connecting) self->fail("connect timed out");
    });

    asio::error_code numeric;
    asio::ip::address ip = asio::ip::make_address(address.host, numeric);
    if (!numeric) {
        // A numeric address needs no resolver (and so no resolver thread).
        auto endpoints = asio::ip::tcp::resolver::results_type::create(
            asio::ip::tcp::endpoint(ip, address.port), address.host, std::to_string(address.port));
        // Posting makes the connect start from the io_context's poll, as it does after a lookup,
        // and never inside open(). The caller may close the connection before that, hence the
        // second state check.
        asio::post(socket_.get_executor(), [self, endpoints] {
            if (self->state_ == State::Connecting) self->connectTo(endpoints);
        });
        return;
    }
    resolver_.async_resolve(
        address.host, std::to_string(address.port),
        [self](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
            if (self->state_ != State::Connecting) return;
            if (ec) return self->fail("cannot resolve the server: " + ec.message());
            self->connectTo(results);
        });
}

void Connection::connectTo(const asio::ip::tcp::resolver::results_type& endpoints) {
    auto self = shared_from_this();
    asio::async_connect(socket_, endpoints,
                        [self](const asio::error_code& ec, const asio::ip::tcp::endpoint&) {
                            // After a timeout or close() this still runs with an error; the check
                            // keeps it from being treated as a new failure.
                            if (self->state_ != State::Connecting) return;
                            if (ec) return self->fail("cannot connect: " + ec.message());
                            self->connected();
                        });
}

void Connection::connected() {
    // The state changes before the ready handler runs, so a send() made there starts writing at
    // once. Cancelling the timer ends the connect deadline and frees the timer for partial frames.
    state_ = State::Open;
    timer_.cancel();
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    setKeepAlive(socket_, limits_.keepAlive);
    HC_LOG(Info) << name_ << " connection is up";
    if (handlers_.ready) handlers_.ready();
    // The ready handler may already have closed it.
    if (state_ != State::Open) return;
    // Starts on frames queued during the connect. If the ready handler has sent something, a write
    // is already under way and this returns at once.
    writeNext();
    readMore();
}

// After the connect, the timer watches the frame that is arriving: its deadline is set when the frame's
// first byte comes and is not moved by later bytes, so a peer that drips a frame cannot hold it open.
// A read that completes every frame stops the watch.
void Connection::watchPartialFrame(bool frameBegan) {
    if (parser_.pending() == 0) {
        frameDeadlineSet_ = false;
        timer_.cancel();
        return;
    }
    // With a 10 second limit, a frame begun at 0 s keeps its 10 s deadline when more bytes come at
    // 4 s. If it completes at 8 s and leaves bytes of the next frame, the deadline moves to 18 s.
    if (frameDeadlineSet_ && !frameBegan) return;
    frameDeadlineSet_ = true;
    auto self = shared_from_this();
    // Setting a new expiry cancels the previous wait, whose callback then arrives with an error
    // and does nothing.
    timer_.expires_after(limits_.partialFrameTimeout);
    timer_.async_wait([self](const asio::error_code& ec) {
        if (ec || self->state_ != State::Open || self->parser_.pending() == 0) return;
        self->fail("frame cut short: " + std::to_string(self->parser_.pending()) + " bytes and no more");
    });
}

bool Connection::keepAliveActive() const {
    if (state_ != State::Open) return false;
    asio::socket_base::keep_alive option;
    asio::error_code ec;
    socket_.get_option(option, ec);
    return !ec && option.value();
}

// True means queued, not delivered: a later failure can still discard the frame.
bool Connection::send(std::string frameBytes) {
    if (state_ == State::Closed) return false;
    // Appending to a deque leaves references to its elements valid, so the write in flight can go
    // on reading the front string.
    writes_.push_back(std::move(frameBytes));
    if (state_ == State::Open) writeNext();
    return true;
}

void Connection::writeNext() {
    // One write at a time: overlapping async_write calls could mix the bytes of two frames.
    if (writing_ || writes_.empty() || state_ != State::Open) return;
    writing_ = true;
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writes_.front()),
                      [self](const asio::error_code& ec, std::size_t) {
                          self->writing_ = false;
                          if (self->state_ != State::Open) return;
                          if (ec) return self->fail("write failed: " + ec.message());
                          // The frame leaves the queue only now, because Asio was reading straight
                          // from its memory.
                          self->writes_.pop_front();
                          self->writeNext();
                      });
}

void Connection::readMore() {
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(readBuffer_), [self](const asio::error_code& ec, std::size_t count) {
        if (self->state_ != State::Open) return;
        if (ec) {
            return self->fail(ec == asio::error::eof ? std::string("closed by the server")
                                                     : "read failed: " + ec.message());
        }
        // A read can end inside a frame or bring several, so the parser keeps the remainder
        // between calls.
        std::vector<Frame> frames = self->parser_.feed(std::string_view(self->readBuffer_.data(), count));
        for (Frame& frame : frames) {
            if (self->handlers_.frame) self->handlers_.frame(frame);
            // A frame handler may close this connection; the remaining frames of the same read are
            // then dropped.
            if (self->state_ != State::Open) return;
        }
        if (self->parser_.failed()) return self->fail("bad stream: " + self->parser_.error());
        // Bytes left after a completed frame belong to a new one, with a deadline of its own.
        self->watchPartialFrame(!frames.empty());
        self->readMore();
    });
}

void Connection::fail(const std::string& reason) {
    if (state_ == State::Closed) return;
    HC_LOG(Warn) << name_ << " connection lost: " << reason;
    // Shutting down first lets the lost handler see a closed connection and replace it, and makes
    // a second failure return early.
    shut();
    if (handlers_.lost) handlers_.lost(reason);
}

void Connection::close() {
    if (state_ == State::Closed) return;
    HC_LOG(Info) << name_ << " connection closed";
    shut();
}

void Connection::shut() {
    // Set first, so that callbacks of the operations cancelled below find Closed and stop. The
    // error codes are ignored because the socket may never have been opened or connected.
    state_ = State::Closed;
    // A write in flight keeps its buffer until its handler has run.
    while (writes_.size() > (writing_ ? 1u : 0u))
        writes_.pop_back();
    asio::error_code ignored;
    timer_.cancel();
    resolver_.cancel();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

}  // namespace host
