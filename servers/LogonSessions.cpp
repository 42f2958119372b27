/*
 * Keeps two maps in step, sessions by user and users by connection id, so that a login can be
 * found from either side. bind() writes to both and drop() erases from both, and the lookups
 * answer null or nullopt when nothing matches. Connections are held weakly, so a session does not
 * keep its connection alive.
 */
#include "servers/LogonSessions.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace servers {
namespace {

// 62 random bits: positive, never 0, and far beyond guessing through the rate limits.
std::int64_t newTicket() {
    std::uint64_t bits = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits) != 1)
        throw std::runtime_error("no random ticket");
    // The shift leaves a value below 2^62, so the signed result is positive, and setting the low
    // bit rules out 0: bits of 0 or 3 both give 1.
    return static_cast<std::int64_t>((bits >> 2) | 1);
}

}  // namespace

ConnectionPtr LogonSessions::bind(const ConnectionPtr& connection, std::int64_t userId,
                                  const std::string& machineId) {
    drop(connection);  // a connection holds one user at a time
    ConnectionPtr older;
    // Stays false when a user logs in again on the same connection, as drop() has just removed
    // that session.
    const bool replaced = byUser_.count(userId) > 0;
    if (auto it = byUser_.find(userId); it != byUser_.end()) {
        older = it->second.connection.lock();
        // Without this, a later drop() of the older connection would find the user and erase the
        // new session.
        if (older) userByConnection_.erase(older->id());
    }
    byUser_[userId] = Session{userId, newTicket(), machineId, connection->remoteAddress(), connection};
    userByConnection_[connection->id()] = userId;
    // The listeners run after both maps hold the new session, so a lookup from inside one finds
    // it.
    if (replaced) {
        for (const auto& listener : endedListeners_)
            listener(userId);
    }
    return older;
}

void LogonSessions::drop(const ConnectionPtr& connection) {
    auto it = userByConnection_.find(connection->id());
    if (it == userByConnection_.end()) return;
    byUser_.erase(it->second);
    userByConnection_.erase(it);
}

std::optional<std::int64_t> LogonSessions::userOf(const ConnectionPtr& connection) const {
    auto it = userByConnection_.find(connection->id());
    if (it == userByConnection_.end()) return std::nullopt;
    return it->second;
}

const LogonSessions::Session* LogonSessions::sessionOn(const ConnectionPtr& connection) const {
    auto it = userByConnection_.find(connection->id());
    if (it == userByConnection_.end()) return nullptr;
    auto session = byUser_.find(it->second);
    return session == byUser_.end() ? nullptr : &session->second;
}

LogonSessions::Session* LogonSessions::sessionOf(std::int64_t userId) {
    auto it = byUser_.find(userId);
    if (it == byUser_.end() || it->second.connection.expired()) return nullptr;
    return &it->second;
}

ConnectionPtr LogonSessions::connectionOf(std::int64_t userId) const {
    auto it = byUser_.find(userId);
    return it == byUser_.end() ? nullptr : it->second.connection.lock();
}

}  // namespace servers
