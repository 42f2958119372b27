// hall-server: the stand-in logon, gate, game and web servers as a process of their own.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "servers/ServerSuite.h"
#include "servers/games/brnn/BullTable.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: hall-server [--bind ADDRESS] [--logon-port N] [--game-port N] [--http-port N]\n"
                 "                   [--data-dir DIR] [--price-table FILE] [--quick-rounds]\n"
                 "                   [--guests-per-minute N]\n"
                 "The servers listen on 127.0.0.1 unless --bind names another address. Port 0 (the default)\n"
                 "takes any free port. New guests from one address: N a minute (0: no limit). The default\n"
                 "game password and the SMS code come from HALL_DEFAULT_PASSWORD and HALL_SMS_CODE when set.\n"
                 "--quick-rounds plays the bull table's round in about six seconds (for tests and benchmarks).\n");
}

bool parseCount(const char* text, int& count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 1000000000) return false;
    count = static_cast<int>(value);
    return true;
}

bool parsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    servers::ServerConfig config;
    config.dataDir = "hall-server-data";
    bool quickRounds = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            usage();
            return 0;
        }
        if (flag == "--quick-rounds") {
            quickRounds = true;
            continue;
        }
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--bind") {
            config.bindAddress = value;
        } else if (flag == "--logon-port") {
            ok = parsePort(value, config.logonPort);
        } else if (flag == "--game-port") {
            ok = parsePort(value, config.gamePort);
        } else if (flag == "--http-port") {
            ok = parsePort(value, config.httpPort);
        } else if (flag == "--data-dir") {
            config.dataDir = value;
        } else if (flag == "--price-table") {
            config.priceTableFile = value;
        } else if (flag == "--guests-per-minute") {
            ok = parseCount(value, config.guestRegistrations.perMinute);
            config.guestRegistrations.burst = config.guestRegistrations.perMinute;
        } else {
            ok = false;
        }
        if (!ok) {
            usage();
            return 2;
        }
    }
    if (const char* code = std::getenv("HALL_SMS_CODE")) config.verificationCode = code;

    // Block the stop signals before any thread starts, then wait for one here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        servers::ServerSuite suite(config);
        if (quickRounds) {
            servers::bull::BullSettings quick;
            quick.freeSeconds = 1;
            quick.startSeconds = 0.5;
            quick.betSeconds = 2;
            quick.closeSeconds = 0.5;
            quick.dealSeconds = 1;
            quick.settleSeconds = 1;
            suite.registerGame(servers::RoomTable::gameTypeIdOf("brnn"), servers::bullTableFactory(quick));
        }
        const auto ports = suite.start();
        std::printf("hall-server: logon %u, game %u, http %u\n", ports.logon, ports.game, ports.http);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        suite.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hall-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
