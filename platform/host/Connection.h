#pragma once
// One framed TCP connection on an Asio io_context that the host polls from its main loop: it never blocks,
// and its handlers (ready, frame, lost) run inside that poll on the main thread.
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <asio.hpp>

#include "host/Frame.h"
#include "host/HostConfig.h"

namespace host {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class State { Idle, Connecting, Open, Closed };

    struct Handlers {
        std::function<void()> ready;
        std::function<void(Frame& frame)> frame;
        // A failed connect, the peer's close, a read or write error, or a stream that does not frame.
        std::function<void(const std::string& reason)> lost;
    };

    // TCP keep-alive probes, so that a peer that has gone silent (a pulled cable, a machine that froze)
    // is found and reported as a loss instead of leaving the connection open for ever.
    struct KeepAlive {
        bool enabled = true;
        std::chrono::seconds idle{30};      // quiet time before the first probe
        std::chrono::seconds interval{10};  // between unanswered probes
        int probes = 3;                     // unanswered probes that end the connection
    };

    struct Limits {
        std::size_t maxBody = kDefaultMaxFrameBody;
        // A frame whose first byte came this long ago and that is still not complete is taken as a
        // broken stream, however its bytes trickle in.
        std::chrono::milliseconds partialFrameTimeout{10000};
        KeepAlive keepAlive;
    };

    static std::shared_ptr<Connection> create(asio::io_context& io, std::string name, Limits limits,
                                              Handlers handlers);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ServerAddress& address, std::chrono::milliseconds connectTimeout);
    // Held until the connection is up; false once it is closed.
    bool send(std::string frameBytes);
    // Ends the connection without a word to the handlers: a close that was asked for.
    void close();

    State state() const { return state_; }
    // Whether the open socket has keep-alive switched on, as the system reports it.
    bool keepAliveActive() const;
    const std::string& name() const { return name_; }

private:
    Connection(asio::io_context& io, std::string name, Limits limits, Handlers handlers);
    void watchPartialFrame(bool frameBegan);
    void connectTo(const asio::ip::tcp::resolver::results_type& endpoints);
    void connected();
    void readMore();
    void writeNext();
    void fail(const std::string& reason);
    void shut();

    asio::ip::tcp::socket socket_;
    asio::ip::tcp::resolver resolver_;
    asio::steady_timer timer_;
    std::string name_;
    Limits limits_;
    Handlers handlers_;
    FrameParser parser_;
    std::array<char, 16 * 1024> readBuffer_{};
    std::deque<std::string> writes_;
    bool writing_ = false;
    bool frameDeadlineSet_ = false;
    State state_ = State::Idle;
};

}  // namespace host
