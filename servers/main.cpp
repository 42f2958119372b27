// hall-server: the stand-in logon, gate, game and web servers as a process of their own.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "servers/LogFile.h"
#include "servers/ServerSuite.h"
#include "servers/games/brnn/BullTable.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: hall-server [--bind ADDRESS] [--logon-port N] [--game-port N] [--http-port N]\n"
                 "                   [--data-dir DIR] [--price-table FILE] [--quick-rounds]\n"
                 "                   [--guests-per-minute N] [--log-file FILE] [--log-max-bytes N] [--log-files N]\n"
                 "The servers listen on 127.0.0.1 unless --bind names another address. Port 0 (the default)\n"
                 "takes any free port. New guests from one address: N a minute (0: no limit). The default\n"
                 "game password and the SMS code come from HALL_DEFAULT_PASSWORD and HALL_SMS_CODE when set,\n"
                 "the payment secret from HALL_PAYMENT_SECRET. The log goes to FILE (default hall-server.log in\n"
                 "the data folder; - for standard error), which is rotated past N bytes (default 10 MB) with\n"
                 "N older files kept (default 5). --quick-rounds plays the bull table's round in about six\n"
                 "seconds (for tests and benchmarks).\n");
}

// Accepts a whole decimal text from 0 to 1000000000, which fits an int. Trailing characters as in
// "10k" are refused, and a number too large for long comes back as the largest long and fails the
// range check. On failure count keeps its old value.
bool parseCount(const char* text, int& count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 1000000000) return false;
    count = static_cast<int>(value);
    return true;
}

// Works as parseCount does, with 65535 as the limit so that the cast to 16 bits loses nothing.
bool parsePort(const char* text, std::uint16_t& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

// Exit codes: 0 after --help or a normal stop, 1 when an exception ends the run, 2 for a bad
// command line.
int main(int argc, char** argv) {
    servers::ServerConfig config;
    config.dataDir = "hall-server-data";
    bool quickRounds = false;
    std::string logFile;
    int logMaxBytes = 10 * 1024 * 1024;
    int logFiles = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            usage();
            return 0;
        }
        // Flags without a value must be handled before the check below, which demands a following
        // argument.
        if (flag == "--quick-rounds") {
            quickRounds = true;
            continue;
        }
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        // Steps past the value, so the loop does not take it for a flag.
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
        } else if (flag == "--log-file") {
            logFile = value;
        } else if (flag == "--log-max-bytes") {
            // Zero passes parseCount, so the size limit needs its own check; --log-files may be 0.
            ok = parseCount(value, logMaxBytes) && logMaxBytes > 0;
        } else if (flag == "--log-files") {
            ok = parseCount(value, logFiles);
        } else if (flag == "--guests-per-minute") {
            ok = parseCount(value, config.guestRegistrations.perMinute);
            // The burst follows the rate, so --guests-per-minute 30 sets both to 30.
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
    // New threads inherit this mask, so SIGINT and SIGTERM stay pending for sigwait instead of
    // ending the process in some other thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared outside the try block so that it outlives the suite, whose destruction may still
    // write log lines. The sink holds a bare pointer to it, so both ways out clear the sink before
    // this object goes.
    std::unique_ptr<servers::LogFile> log;
    try {
        // With "-" no file is opened and no sink is set, so the engine's own log output stays in
        // use.
        if (logFile != "-") {
            std::filesystem::create_directories(config.dataDir);
            log = std::make_unique<servers::LogFile>(logFile.empty() ? config.dataDir / "hall-server.log" : std::filesystem::path(logFile),
                                                     static_cast<std::size_t>(logMaxBytes), logFiles);
            engine::Log::setSink([file = log.get()](engine::LogLevel level, std::string_view line) {
                const auto now = std::time(nullptr);
                std::tm local{};
                // Fills a local structure instead of the shared one of localtime, so lines logged
                // from several threads do not overwrite each other's time.
                localtime_r(&now, &local);
                char stamp[32];
                std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
                file->write(std::string(stamp) + " [" + engine::Log::levelName(level) + "] " + std::string(line));
            });
        }
        servers::ServerSuite suite(config);
        // The phases add up to 1 + 0.5 + 2 + 0.5 + 1 + 1 = 6 seconds. The factory is registered
        // before suite.start().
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
        // Prints the ports that start() returned, because a requested port 0 says nothing about
        // the one taken. The flush matters when stdout is a pipe, where the line would otherwise
        // sit in the buffer while sigwait blocks.
        std::printf("hall-server: logon %u, game %u, http %u\n", ports.logon, ports.game, ports.http);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        suite.stop();
    } catch (const std::exception& e) {
        // The suite is already destroyed here by the unwinding, while the log still exists, so the
        // sink can be cleared before the file closes.
        engine::Log::setSink({});
        std::fprintf(stderr, "hall-server: %s\n", e.what());
        return 1;
    }
    engine::Log::setSink({});
    return 0;
}
