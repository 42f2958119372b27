#pragma once
// Who is logged in on which logon connection. A game-server login and a payment push look here.
//
// Each session has a ticket, a random number issued at login, that proves the session to the game
// server: the logon records sent on the session's connection carry it in Lottery (a field the client
// carries without reading) and the client sends it back, in decimal, as the game login's PassWord.
#include <cstdint>
#include <functional>
#include <vector>
#include <map>
#include <optional>
#include <string>

#include "servers/Connection.h"

namespace servers {

class LogonSessions {
public:
    struct Session {
        std::int64_t userId = 0;
        std::int64_t ticket = 0;  // never logged
        std::string machineId;  // "" until known (an account login carries none)
        std::string remoteAddress;
        std::weak_ptr<Connection> connection;
        // The welcome broadcast waits for the hall's first user-record query, when the hall listens.
        bool welcomePending = true;
    };

    // Makes the connection the user's only session; returns the older connection it replaced, if any.
    // A session it replaces has ended: the listeners hear of it (the game servers stand its player up).
    ConnectionPtr bind(const ConnectionPtr& connection, std::int64_t userId, const std::string& machineId);
    void onEnded(std::function<void(std::int64_t userId)> listener) { endedListeners_.push_back(std::move(listener)); }
    void drop(const ConnectionPtr& connection);

    std::optional<std::int64_t> userOf(const ConnectionPtr& connection) const;
    const Session* sessionOn(const ConnectionPtr& connection) const;
    Session* sessionOf(std::int64_t userId);
    ConnectionPtr connectionOf(std::int64_t userId) const;
    std::map<std::int64_t, Session>& all() { return byUser_; }

private:
    std::map<std::int64_t, Session> byUser_;
    std::map<std::uint64_t, std::int64_t> userByConnection_;
    std::vector<std::function<void(std::int64_t)>> endedListeners_;
};

}  // namespace servers
