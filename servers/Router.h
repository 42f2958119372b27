#pragma once
// Routes frames by their (main, sub) pair to the services that registered for them. A pair nobody
// registered, a body a handler cannot decode and a handler's failure all close the connection.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <deque>
#include <vector>

#include "servers/Connection.h"

namespace servers {

// Thrown by a handler for input it refuses; the connection is closed.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a body into a generated message, or refuses it.
template <class Message>
Message parseBody(const std::string& body) {
    Message message;
    if (!message.ParseFromString(body)) throw BadRequest("undecodable " + message.GetTypeName());
    return message;
}

class Router {
public:
    using Handler = std::function<void(const ConnectionPtr&, const std::string& body)>;
    // Handles every sub command of one main command (a game's own messages).
    using MainHandler = std::function<void(const ConnectionPtr&, std::uint16_t sub, const std::string& body)>;
    using CloseHandler = std::function<void(const ConnectionPtr&)>;
    // Offered the frames waiting on a connection, on its strand, before the services' strand sees them;
    // true when it took a run from the front, which it then handles elsewhere and ends with
    // Connection::frameHandled().
    using Direct = std::function<bool(const ConnectionPtr&, std::deque<Frame>&)>;

    void on(std::uint16_t main, std::uint16_t sub, Handler handler);
    void on(MessagePair pair, Handler handler) { on(pair.first, pair.second, std::move(handler)); }
    void onMain(std::uint16_t main, MainHandler handler);
    void onClose(CloseHandler handler) { closeHandlers_.push_back(std::move(handler)); }
    // Frames of a main handler (never a pair registered with on()) may go another way first.
    void direct(Direct handler) { direct_ = std::move(handler); }
    bool takeDirect(const ConnectionPtr& connection, std::deque<Frame>& pending) const;
    // A frame for a main handler rather than for a pair of its own.
    bool forMain(const Frame& frame) const;
    // Takes a run of frames from the front of `pending` and handles it on `services`: the frames that
    // way go in order until one pauses or closes the connection.
    template <class Executor>
    void handOn(const ConnectionPtr& connection, std::deque<Frame>& pending, const Executor& services) const;

    void dispatch(const ConnectionPtr& connection, const Frame& frame) const;
    void closed(const ConnectionPtr& connection) const;

private:
    std::map<std::pair<std::uint16_t, std::uint16_t>, Handler> handlers_;
    std::map<std::uint16_t, MainHandler> mainHandlers_;
    std::vector<CloseHandler> closeHandlers_;
    Direct direct_;
};

template <class Executor>
void Router::handOn(const ConnectionPtr& connection, std::deque<Frame>& pending, const Executor& services) const {
    if (takeDirect(connection, pending)) return;
    // A frame for a main handler goes alone (it may start a direct run); the rest go together.
    std::vector<Frame> run;
    const bool single = forMain(pending.front());
    do {
        run.push_back(std::move(pending.front()));
        pending.pop_front();
    } while (!single && !pending.empty() && !forMain(pending.front()));
    asio::post(services, [this, connection, run = std::move(run)]() mutable {
        SendGathering gathering;
        std::size_t next = 0;
        while (next < run.size() && connection->isOpen() && !connection->isPaused())
            dispatch(connection, run[next++]);
        run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(next));
        connection->frameHandled(std::move(run));
    });
}

}  // namespace servers
