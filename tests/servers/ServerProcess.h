/*
 * Forks and executes HALL_SERVER, then learns its ports from the first line it prints to a pipe.
 * The constructor returns only once that line is parsed, so a test can connect straight away. A
 * test may end the process early with a signal of its choice; otherwise the destructor sends
 * SIGTERM and waits.
 */
#pragma once
// hall-server as a child process on free loopback ports, for the tests that kill it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServerFixture.h"

namespace servers::test {

class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& dataDir, std::vector<std::string> flags = {}) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("no pipe");
        std::vector<std::string> args{"hall-server", "--data-dir", dataDir.string()};
        args.insert(args.end(), flags.begin(), flags.end());
        // These pointers lead into the strings of args, which must stay unchanged until execv;
        // execv also needs the closing null.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::close(out[0]);
            ::setenv("HALL_DEFAULT_PASSWORD", kDefaultPassword, 1);
            ::execv(HALL_SERVER, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        pollfd wait{out[0], POLLIN, 0};
        // Ends at a newline, at end of output or after 60 s of silence. The parent has closed its
        // own write end, so a child that dies early shows up as end of output instead of a long
        // wait.
        while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 60000) > 0) {
            char buffer[256];
            const auto n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        unsigned logon = 0, game = 0, http = 0;
        if (std::sscanf(line.c_str(), "hall-server: logon %u, game %u, http %u", &logon, &game, &http) != 3) {
            // The destructor does not run when the constructor throws, so the child is ended and
            // reaped here.
            kill(SIGKILL);
            throw std::runtime_error("hall-server did not start: " + line);
        }
        logonPort = static_cast<std::uint16_t>(logon);
        gamePort = static_cast<std::uint16_t>(game);
    }
    ~ServerProcess() { kill(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Sends the signal and waits for the process to end.
    void kill(int signal) {
        // Makes a second call harmless: passing -1 to the system's kill would signal every process
        // this user may signal.
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    std::uint16_t logonPort = 0;
    std::uint16_t gamePort = 0;

private:
    pid_t pid_ = -1;
};

}  // namespace servers::test
