#pragma once
// Routes frames by their (main, sub) pair to the services that registered for them. A pair nobody
// registered, a body a handler cannot decode and a handler's failure all close the connection.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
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

    void on(std::uint16_t main, std::uint16_t sub, Handler handler);
    void on(MessagePair pair, Handler handler) { on(pair.first, pair.second, std::move(handler)); }
    void onMain(std::uint16_t main, MainHandler handler);
    void onClose(CloseHandler handler) { closeHandlers_.push_back(std::move(handler)); }

    void dispatch(const ConnectionPtr& connection, const Frame& frame) const;
    void closed(const ConnectionPtr& connection) const;

private:
    std::map<std::pair<std::uint16_t, std::uint16_t>, Handler> handlers_;
    std::map<std::uint16_t, MainHandler> mainHandlers_;
    std::vector<CloseHandler> closeHandlers_;
};

}  // namespace servers
