#pragma once
// The stand-in servers inside hall-client: started on free loopback ports, and for scenarios stopped,
// started again on the same ports (with what they stored), or made to drop every connection.
#include <memory>
#include <string>

#include "servers/ServerConfig.h"
#include "servers/ServerSuite.h"

class StandIns {
public:
    explicit StandIns(servers::ServerConfig config) : config_(std::move(config)) {}
    ~StandIns() { stop(); }

    // False (and logged) when a port or the data failed.
    bool start();
    void stop();
    bool running() const { return suite_ != nullptr; }
    // Closes every client connection; the servers go on listening.
    void dropConnections();
    // Lets the games run what is due on the servers' clock before the client moves on (virtual time).
    void tick() {
        if (suite_) suite_->tick();
    }
    // Pushes a broadcast line to every logged-in hall.
    void broadcast(int msgType, const std::string& text);
    // Valid after the first start, and the same after every later one.
    const servers::ServerPorts& ports() const { return ports_; }

private:
    servers::ServerConfig config_;
    std::unique_ptr<servers::ServerSuite> suite_;
    servers::ServerPorts ports_;
};
