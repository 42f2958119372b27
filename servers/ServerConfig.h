#pragma once
// Settings of the stand-in servers. Port 0 means any free port.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "servers/AddressRate.h"
#include "servers/Clock.h"
#include "servers/Connection.h"
#include "servers/Frame.h"
#include "servers/HttpServer.h"

namespace servers {

// The password every client sends at guest registration: HALL_DEFAULT_PASSWORD from the
// environment when it is set, else the build's default (the client reads the same setting).
std::string defaultPasswordSetting();

// Wrong passwords slow further tries down, per account from one address and per address, then lock
// them out for a while; per account from anywhere they only slow it down. Counted on the servers' clock.
struct PasswordThrottle {
    int freeFailures = 3;                // wrong passwords before any delay
    std::chrono::seconds firstDelay{1};  // doubles with each further wrong password
    int lockoutFailures = 10;
    std::chrono::seconds lockout = std::chrono::minutes(15);
    // The account from every address together: never locked, the delay stops growing at the cap.
    int accountFreeFailures = 10;
    std::chrono::seconds accountMaxDelay{30};
    // An address may stand for many players (a shared network), so it gets more room.
    int addressFreeFailures = 20;
    int addressLockoutFailures = 100;
    std::size_t maxTracked = 100000;  // entries kept before the oldest are forgotten
};

// The secret that the payment stand-in signs its orders with: HALL_PAYMENT_SECRET from the environment
// when it is set, else the build's default (the client's host reads the same setting).
std::string paymentSecretSetting();

struct ServerConfig {
    std::filesystem::path dataDir;  // where the accounts database lives; empty keeps nothing on disk
    std::string bindAddress = "127.0.0.1";
    std::uint16_t logonPort = 0;  // logon and gate
    std::uint16_t gamePort = 0;
    std::uint16_t httpPort = 0;
    // No SMS goes out: every requested code is this one. Never logged.
    std::string verificationCode = "135790";
    std::chrono::seconds codeLifetime = std::chrono::minutes(5);
    // The password every client sends at guest registration; it proves nothing else. Never logged.
    std::string defaultPassword = defaultPasswordSetting();
    std::filesystem::path priceTableFile;   // empty: the built-in price table
    std::size_t maxFrameBytes = 64 * 1024;  // nothing a client sends comes near it
    int maxFramesPerSecond = 200;
    ConnectionLimits connection;  // idle timeouts, frame deadline, write queue (its frame fields unused)
    ConnectionGate::Settings connections;  // connection counts, unfinished-frame budget
    PasswordThrottle passwordThrottle;
    HttpLimits http;
    std::string paymentSecret = paymentSecretSetting();  // never logged
    std::size_t maxIdentifierBytes = 64;  // Account and MachineID of the logins
    std::size_t maxCodeBytes = 16;        // an SMS code as typed
    std::size_t maxCodeRequests = 10000;  // codes waiting to be used, all phones together
    std::size_t maxCodesPerAddress = 20;  // of those, asked for from one address; its oldest makes room
    RateSetting codeRequests{6, 10};      // code requests per address
    RateSetting recoveryTries{10, 20};    // password recoveries per address
    RateSetting guestRegistrations{30, 30};  // new guests per address
    std::chrono::seconds refusalLogInterval{60};  // refused logins and codes: one log line of counts each
    int hashingThreads = 2;               // password hashing, off the services' strand
    int ioThreads = 0;  // the connections' pool; 0: one a core, 2 to 8; 1: everything on one thread
    std::int64_t guestStartScore = 100000;
    std::size_t maxAccounts = 200000;  // 0: no limit; a new guest beyond it is told (99, 0) code 11
    // Test switches: a request on one of these pairs is answered with the code given, whatever the facts.
    std::map<MessagePair, int> forcedResults;
    Clock clock = systemClock();
    // The games' randomness (deals, bots): a run given a seed deals the same every time; 0 seeds afresh.
    std::uint64_t gameSeed = 0;
};

}  // namespace servers
