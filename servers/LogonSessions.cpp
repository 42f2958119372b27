#include "servers/LogonSessions.h"

namespace servers {

ConnectionPtr LogonSessions::bind(const ConnectionPtr& connection, std::int64_t userId,
                                  const std::string& machineId) {
    drop(connection);  // a connection holds one user at a time
    ConnectionPtr older;
    if (auto it = byUser_.find(userId); it != byUser_.end()) {
        older = it->second.connection.lock();
        if (older) userByConnection_.erase(older->id());
    }
    byUser_[userId] = Session{userId, machineId, connection->remoteAddress(), connection};
    userByConnection_[connection->id()] = userId;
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
