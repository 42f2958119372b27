#pragma once
// One client connection: reads frames, enforces the limits on it, and gathers what it sends: every
// frame sent while a write is under way or within one turn of its strand goes out in one write.
//
// Threads: the socket, its timers and the reading run on the connection's own strand. Its frames are
// handed on in runs (those that arrived together and go to the same place): the next run waits until
// frameHandled() says the one before is done, so a connection's requests are answered in order wherever
// they run. send(), close(), closeLater(), pause(), resume() and setLoggedIn() may be called from any
// thread; while a SendGathering lives on the sending thread, its frames wait for its end.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "servers/Frame.h"

namespace google::protobuf {
class MessageLite;
}

namespace servers {

struct ConnectionLimits {
    std::size_t maxFrameBytes = kDefaultMaxFrameBytes;
    int maxFramesPerSecond = 200;
    // No frame for this long closes the connection: short until a login, generous after it, since a
    // player may sit in the hall for hours without a word (the protocol has no heartbeat).
    std::chrono::milliseconds idleBeforeLogin = std::chrono::seconds(30);
    std::chrono::milliseconds idleAfterLogin = std::chrono::hours(6);
    // A frame must arrive whole within this time of its first byte.
    std::chrono::milliseconds frameDeadline = std::chrono::seconds(10);
    // Replies waiting for a peer that does not read; beyond this the peer is closed.
    std::size_t maxQueuedWriteBytes = 4 * 1024 * 1024;
    // A connection must log in within this time of its opening, whatever it sends before.
    std::chrono::milliseconds loginDeadline = std::chrono::seconds(60);
};

class Connection;

// Frames sent on this thread while one lives go out when the outermost ends, every connection's in one
// write: a job's reply and the pushes it causes travel together, as they did on one thread.
class SendGathering {
public:
    SendGathering();
    ~SendGathering();
    SendGathering(const SendGathering&) = delete;
    SendGathering& operator=(const SendGathering&) = delete;
    static bool active();
    // Whether the connection is new to the gathering on this thread (then add() it).
    static bool join(const Connection* connection);
    static void add(std::shared_ptr<Connection> connection);
    // Runs `release` once what the frames depend on is done (a write kept by the store).
    using Hold = std::function<void(std::function<void()> release)>;
    // While one lives on this thread: its frames (and what those connections send after them) go out
    // only once `hold` released them; a later hold covers the ones before. Nothing otherwise.
    static void holdUntil(Hold hold);

private:
    bool outermost_;
};

// What all connections share: the connection counts, the memory of partly received frames and of
// replies not yet sent. Locked: every connection's strand uses it.
class ConnectionGate {
public:
    struct Settings {
        std::size_t maxConnections = 0;  // both ports together; 0: sized from the descriptor limit
        std::size_t maxPreLogin = 0;     // of those, not logged in yet; 0: a quarter of maxConnections
        std::size_t maxPerAddress = 64;
        std::size_t partialFrameBudget = 32 * 1024 * 1024;  // bytes of unfinished frames, all together
        // Bytes of replies waiting for their peers, all together; beyond it the slowest readers go first.
        std::size_t unsentBudget = 128 * 1024 * 1024;
    };
    explicit ConnectionGate(Settings settings);

    bool admit(const std::string& address);
    // A connection that never logged in leaves the pre-login count too.
    void release(const std::string& address, bool loggedIn);
    void loggedIn();
    // Moves a connection's share of unfinished frames; false once the total is over the budget.
    bool holdPartial(std::size_t oldBytes, std::size_t newBytes);
    // Sets a connection's share of unsent replies; over the budget, the connections with the most
    // unsent close until it holds again.
    void holdUnsent(Connection& connection, std::size_t bytes);
    void forget(const Connection& connection);
    std::size_t open() const;
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    mutable std::mutex mutex_;
    std::size_t total_ = 0;
    std::size_t preLogin_ = 0;
    std::size_t partial_ = 0;
    std::size_t unsent_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
    std::unordered_map<std::uint64_t, std::pair<std::size_t, std::weak_ptr<Connection>>> unsentBy_;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Takes a run of frames from the front of `pending` (at least one) and hands it on.
    using FrameHandler = std::function<void(const std::shared_ptr<Connection>&, std::deque<Frame>& pending)>;
    using CloseHandler = std::function<void(const std::shared_ptr<Connection>&)>;

    using Strand = asio::strand<asio::io_context::executor_type>;

    // The socket's executor is the connection's strand.
    Connection(asio::ip::tcp::socket socket, Strand strand, ConnectionLimits limits, std::uint64_t id,
               ConnectionGate& gate, std::string remoteAddress);

    // onFrame runs on the connection's strand and hands a run of frames on; the connection gives it no
    // more until frameHandled(). onClose runs once, on the strand, when the connection has closed.
    void start(FrameHandler onFrame, CloseHandler onClose);
    // The run handed on last is done with, but for `unhandled` (its tail, left when the connection was
    // paused): those come first again, and the next run may follow (unless paused).
    void frameHandled(std::vector<Frame> unhandled = {});
    bool isPaused() const { return paused_; }
    void send(std::uint16_t main, std::uint16_t sub, std::string_view body = {});
    void send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message);
    void send(MessagePair pair, std::string_view body = {}) { send(pair.first, pair.second, body); }
    void send(MessagePair pair, const google::protobuf::MessageLite& message) {
        send(pair.first, pair.second, message);
    }
    // Drops the connection (at once on its strand, else as soon as the strand runs it; nothing is sent
    // after the call); the reason goes to the log.
    void close(std::string_view reason);
    // Sends nothing more and closes on the next turn, so that whoever is sending (a table's loop over its
    // players) does not see its players leave under it.
    void closeLater(std::string_view reason);
    // The player has logged in on this connection: the generous idle timeout applies.
    void setLoggedIn();
    // While a request is worked on elsewhere, later frames wait and nothing more is read.
    void pause();
    void resume();

    std::uint64_t id() const { return id_; }
    bool isOpen() const { return open_ && !closing_; }
    bool isLoggedIn() const { return loggedIn_; }
    const std::string& remoteAddress() const { return remoteAddress_; }
    const Strand& strand() const { return strand_; }

private:
    friend class SendGathering;
    void closeNow(std::string_view reason);
    void readMore();
    void handleBytes(std::size_t count);
    void dispatchPending();
    bool withinRate();
    void armIdle();
    void armFrameDeadline(bool newFrame);
    void armLoginDeadline();
    // Everything sent since the last write goes out in one.
    void flush();
    // A SendGathering that had this connection's frames ended: they go out (ungather), or wait for
    // what they depend on (hold, then release; see holdUntil).
    void ungather();
    void hold();
    void release();
    void flushWhenFree();  // under sendMutex_

    Strand strand_;
    asio::ip::tcp::socket socket_;
    ConnectionLimits limits_;
    std::uint64_t id_;
    ConnectionGate& gate_;
    std::string remoteAddress_;
    FrameReader reader_;
    std::string readBuffer_;
    std::deque<Frame> pending_;
    bool handing_ = false;  // a run of frames is with its handler
    std::mutex sendMutex_;  // outgoing_, writingBytes_, flushPosted_
    std::string outgoing_;  // frames waiting for the next write
    std::size_t writingBytes_ = 0;
    bool flushPosted_ = false;  // or waiting for a SendGathering's end
    int gatherings_ = 0;        // the SendGatherings whose frames are in outgoing_
    int holds_ = 0;             // frames wait for what they depend on
    std::string writing_;   // the write in flight (on the strand)
    std::atomic<bool> closing_{false};
    std::size_t partialBytes_ = 0;  // this connection's share in the gate
    FrameHandler onFrame_;
    CloseHandler onClose_;
    asio::steady_timer idle_;
    asio::steady_timer frameDeadline_;
    asio::steady_timer loginDeadline_;
    std::atomic<bool> open_{true};
    bool reading_ = false;
    std::atomic<bool> paused_{false};
    std::atomic<bool> loggedIn_{false};
    bool deadlineArmed_ = false;
    std::chrono::steady_clock::time_point windowStart_{};
    int framesInWindow_ = 0;
};

using ConnectionPtr = std::shared_ptr<Connection>;

}  // namespace servers
