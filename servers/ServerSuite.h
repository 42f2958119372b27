#pragma once
// The stand-in servers in one object: logon + gate on one port, the game servers on another, and the
// web endpoints over HTTP. start() serves on worker threads until stop(); the client starts one
// in-process on free loopback ports, hall-server wraps one for a separate process.
#include <cstdint>
#include <memory>
#include <string>

#include "servers/GameTable.h"
#include "servers/ServerConfig.h"

namespace servers {

struct ServerPorts {
    std::uint16_t logon = 0;
    std::uint16_t game = 0;
    std::uint16_t http = 0;
};

class ServerSuite {
public:
    explicit ServerSuite(ServerConfig config);
    ~ServerSuite();
    ServerSuite(const ServerSuite&) = delete;
    ServerSuite& operator=(const ServerSuite&) = delete;

    // Before start(): a game's stand-in serves main command 150 for the rooms of its kind. The bull
    // and slot rooms get their stand-in tables unless another is registered for them.
    void registerGame(int gameTypeId, GameFactory factory);

    // Loads the accounts, binds the ports and starts serving; throws when a port or the data fails.
    ServerPorts start();
    ServerPorts ports() const;
    // Closes every connection, joins the threads and gives back the stakes of the rounds in play; safe
    // to call twice.
    void stop();

    // Runs what the games' rounds have due on the servers' clock, at once and before returning. A run on
    // a virtual clock calls it after each step; on wall time the games keep their own tickers.
    void tick();

    // Test switches, usable while running. A code of -1 clears the switch of that pair.
    void forceResult(std::uint16_t main, std::uint16_t sub, int code);
    void overrideHttpPath(const std::string& path, int status, const std::string& body);
    // Pushes a broadcast line (0, 3) to every logged-in hall.
    void broadcast(int msgType, const std::string& text);
    // Closes every client connection on both ports; the servers go on accepting new ones.
    void dropConnections();
    // Pushes the operation error (99, 0) with this code (1 other device, 10 banned, 11 account limit)
    // to the user's logon connection.
    void pushOperationError(std::int64_t userId, int code);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace servers
