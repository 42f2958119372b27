#pragma once
// Settings of the stand-in servers. Port 0 means any free port.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "servers/Clock.h"
#include "servers/Frame.h"

namespace servers {

// The password every client sends for guests and game logins: HALL_DEFAULT_PASSWORD from the
// environment when it is set, else the build's default (the client reads the same setting).
std::string defaultPasswordSetting();

struct ServerConfig {
    std::filesystem::path dataDir;  // where accounts.json lives; empty keeps nothing on disk
    std::string bindAddress = "127.0.0.1";
    std::uint16_t logonPort = 0;  // logon and gate
    std::uint16_t gamePort = 0;
    std::uint16_t httpPort = 0;
    // No SMS goes out: every requested code is this one. Never logged.
    std::string verificationCode = "135790";
    std::chrono::seconds codeLifetime = std::chrono::minutes(5);
    // The password every client sends for guests and game logins. Never logged.
    std::string defaultPassword = defaultPasswordSetting();
    std::filesystem::path priceTableFile;  // empty: the built-in price table
    std::size_t maxFrameBytes = kDefaultMaxFrameBytes;
    int maxFramesPerSecond = 200;
    std::int64_t guestStartScore = 100000;
    std::size_t maxAccounts = 0;  // 0: no limit; a new guest beyond it is told (99, 0) code 11
    // Test switches: a request on one of these pairs is answered with the code given, whatever the facts.
    std::map<MessagePair, int> forcedResults;
    Clock clock = systemClock();
};

}  // namespace servers
