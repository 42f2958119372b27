// The stand-in servers under a crowd: N players (200, then 1,000) log in together and bet at the bull table
// of a hall-server process over loopback, first quietly, then while attackers run (seat togglers, slow
// drips, players who never read, a wrong-password burst, enter-and-leave churn). Prints the login and
// bet-answer latency of the players and of one probe player, and the server's memory and CPU, beside
// the targets. Not a Google Benchmark: one run, figures printed.
//
// HALL_BENCH_SERVER=path measures another hall-server build (an older one plays its rounds at their
// normal pace); HALL_BENCH_PLAYERS="200 1000" the crowd sizes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "brnn_message.pb.h"
#include "common_server_message.pb.h"
#include "logon_server_message.pb.h"
#include "servers/Frame.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Both constants reach the server through its environment and are used again by the clients, so
// the two sides agree.
constexpr const char* kPassword = "bench-246802";
constexpr const char* kSmsCode = "135790";
// A later answer still counts as an answer but is listed as late. A bet is given up after four
// times this long.
constexpr auto kAnswerTimeout = 5s;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now()) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- figures ---------------------------------------------------------------------------------------

class Stats {
public:
    // Called from several loop threads, hence the lock. A late answer stays among the values too,
    // so it still weighs on the percentiles.
    void add(double ms) {
        std::lock_guard lock(mutex_);
        values_.push_back(ms);
        if (ms > std::chrono::duration<double, std::milli>(kAnswerTimeout).count()) ++late_;
    }
    void failed() {
        std::lock_guard lock(mutex_);
        ++failed_;
    }
    void unanswered(int n) {
        std::lock_guard lock(mutex_);
        unanswered_ += n;
    }
    // Sorts the values in place, which is harmless because their order of arrival is not used.
    // With no values the percentiles are skipped, while the unanswered and refused counts still
    // print.
    std::string line() {
        std::lock_guard lock(mutex_);
        std::ostringstream out;
        if (values_.empty()) {
            out << "none answered";
        } else {
            std::sort(values_.begin(), values_.end());
            // Picks an actual value, with no interpolation: of 200 values the median is index 100
            // and the p99 index 198. The clamp keeps the index within the list.
            auto at = [this](double q) {
                return values_[std::min(values_.size() - 1, static_cast<std::size_t>(q * values_.size()))];
            };
            char text[160];
            std::snprintf(text, sizeof text, "median %8.1f ms  p99 %8.1f ms  max %8.1f ms  (%zu answered",
                          at(0.5), at(0.99), values_.back(), values_.size());
            out << text;
            if (late_) out << ", " << late_ << " after 5 s";
            out << ")";
        }
        if (unanswered_) out << "  " << unanswered_ << " never answered";
        if (failed_) out << "  " << failed_ << " refused or cut off";
        return out.str();
    }

private:
    std::mutex mutex_;
    std::vector<double> values_;
    int late_ = 0;
    int failed_ = 0;
    int unanswered_ = 0;
};

// The figures of one phase. A bet keeps a pointer to the phase it was sent in, so an answer that
// comes late is still booked there, and the object must outlive the loops' use of it.
struct PhaseStats {
    Stats login, enter, bet, probeBet, probeLogin;
};

// ---- the server process ----------------------------------------------------------------------------

class ServerProcess {
public:
    // Starts the server and returns once its first output line has given the ports. Throws when
    // that line does not come or does not fit.
    ServerProcess(const std::string& binary, const std::filesystem::path& dataDir, bool quick) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("no pipe");
        // No loop thread runs at this point, so the child can still call setenv between the fork
        // and the exec.
        pid_ = ::fork();
        // The child keeps the pipe as its standard output and drops its errors. If the exec fails
        // it leaves through _exit with 127, so that it does not run the parent's cleanup.
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::close(out[0]);
            ::setenv("HALL_DEFAULT_PASSWORD", kPassword, 1);
            ::setenv("HALL_SMS_CODE", kSmsCode, 1);
            if (quick) {
                ::execl(binary.c_str(), "hall-server", "--data-dir", dataDir.c_str(), "--quick-rounds",
                        static_cast<char*>(nullptr));
            } else {
                ::execl(binary.c_str(), "hall-server", "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        pollfd wait{out[0], POLLIN, 0};
        // The line may come in pieces, each given up to 30 s. The parent has closed its writing
        // end, so a server that dies early shows up as an end of file.
        while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 30000) > 0) {
            char buffer[256];
            const auto n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        unsigned logon = 0, game = 0, http = 0;
        // All three numbers must match for the line to count. The http port is read as part of
        // that check and not kept.
        if (std::sscanf(line.c_str(), "hall-server: logon %u, game %u, http %u", &logon, &game, &http) != 3) {
            // The destructor does not run when a constructor throws, so the child has to be ended
            // and reaped here.
            stop(SIGKILL);
            throw std::runtime_error("hall-server did not start");
        }
        logonPort = static_cast<std::uint16_t>(logon);
        gamePort = static_cast<std::uint16_t>(game);
    }
    ~ServerProcess() { stop(SIGTERM); }

    void stop(int signal) {
        // A pid of -1 would make kill signal every process it may reach, so this guard matters
        // after a failed fork and after an earlier stop. It also lets stop be called twice.
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Set once waitpid has reaped the child; from then on the number may belong to another
        // process. The wait has no time limit, and it means the data directory can be removed
        // afterwards.
        pid_ = -1;
    }
    // Resident and peak memory in MB.
    std::pair<double, double> memory() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string key;
        double rss = 0, peak = 0;
        // Reads word by word, and a matching key makes the next word its number, in kB. A process
        // that is gone gives zeros.
        while (status >> key) {
            if (key == "VmRSS:") status >> rss;
            if (key == "VmHWM:") status >> peak;
        }
        return {rss / 1024, peak / 1024};
    }
    // User and system CPU time so far, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The second field is the program's name in brackets and may itself hold spaces or
        // brackets, so counting starts behind the last bracket. Two characters on begins field 3.
        const auto close = text.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            // Fields 14 and 15 are user and system time in clock ticks. At 100 ticks a second, a
            // sum of 250 gives 2.5 s.
            if (i == 14 || i == 15) ticks += std::stod(field);
        }
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    std::uint16_t logonPort = 0;
    std::uint16_t gamePort = 0;

private:
    pid_t pid_ = -1;
};

// ---- connections on an epoll loop ------------------------------------------------------------------

struct Conn {
    int fd = -1;
    servers::FrameReader reader{64 * 1024 * 1024};
    // Bytes the socket has not taken yet. While there are some, the loop also asks epoll for
    // writability.
    std::string out;
    // Goes to false once, in Loop::close. After that the descriptor's number may belong to another
    // connection, so holders of a Conn must test this before acting on it.
    bool open = true;
    bool reading = true;
    // Both callbacks run on the loop's thread and may close this connection or open others.
    std::function<void(servers::Frame&)> onFrame;
    std::function<void()> onClose;
};
using ConnPtr = std::shared_ptr<Conn>;

// Loopback addresses 127.1.x.y, a few connections each, so that the servers' limit per address is met
// by the attackers only.
std::string addressFor(int index) {
    return "127.1." + std::to_string(index / 200) + "." + std::to_string(index % 200 + 1);
}

// One thread that owns its connections. Connecting, sending and closing belong on that thread,
// which other threads reach through post. Tickers are kept without a lock, so they must be
// registered before start.
class Loop {
public:
    Loop() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {}
    // Joins the thread first, then closes the sockets without calling onClose, since the objects
    // behind those callbacks may already be gone.
    ~Loop() {
        stop();
        for (auto& [fd, conn] : conns_)
            ::close(fd);
        ::close(epoll_);
    }

    void start() {
        thread_ = std::thread([this] { run(); });
    }
    // May be called repeatedly. The thread sees the flag at its next turn, but a job or callback
    // in progress finishes first. The flag is not set again, so a stopped loop cannot be
    // restarted.
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // Runs on the loop's thread.
    void post(std::function<void()> job) {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back(std::move(job));
    }
    // Called on every turn of the loop (every few milliseconds).
    void everyTurn(std::function<void(Clock::time_point)> ticker) { tickers_.push_back(std::move(ticker)); }

    // On the loop's thread. Null when the connection failed.
    ConnPtr connect(std::uint16_t port, const std::string& from, int receiveBuffer = 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return nullptr;
        // Has to come before connecting, because the buffer size shapes the receive window agreed
        // in the handshake.
        if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The connect itself blocks, and with it the whole loop, for up to 5 s. The socket turns
        // non-blocking only afterwards.
        timeval timeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return nullptr;
        }
        // Small frames go out at once. Otherwise the kernel could hold one back until earlier data
        // is acknowledged, and that wait would show up as latency.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        auto conn = std::make_shared<Conn>();
        conn->fd = fd;
        conns_[fd] = conn;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        return conn;
    }

    void send(const ConnPtr& conn, std::uint16_t main, std::uint16_t sub, const std::string& body) {
        sendRaw(conn, servers::encodeFrame(main, sub, body));
    }
    void send(const ConnPtr& conn, std::uint16_t main, std::uint16_t sub,
              const google::protobuf::MessageLite& message) {
        send(conn, main, sub, message.SerializeAsString());
    }
    // Queues the bytes and tries to send straight away. A null or closed connection is ignored, so
    // callers need not check first. A failing send closes the connection, which may run onClose
    // before this returns.
    void sendRaw(const ConnPtr& conn, const std::string& bytes) {
        if (!conn || !conn->open) return;
        conn->out += bytes;
        flush(conn);
    }
    // Stops reading: what the server sends piles up in its own queue.
    void stopReading(const ConnPtr& conn) {
        conn->reading = false;
        update(conn);
    }
    void close(const ConnPtr& conn) {
        if (!conn || !conn->open) return;
        // Cleared first, so a second close, or one from inside onClose, does nothing. The callback
        // comes last, when the socket has left both epoll and the map and its number can be taken
        // by a new connection.
        conn->open = false;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, conn->fd, nullptr);
        ::close(conn->fd);
        conns_.erase(conn->fd);
        if (conn->onClose) conn->onClose();
    }

private:
    // Rebuilds the wanted events from the connection's state. Hang-ups and errors are reported by
    // epoll even when neither reading nor writing is asked for.
    void update(const ConnPtr& conn) {
        epoll_event event{};
        event.events = (conn->reading ? std::uint32_t{EPOLLIN} : 0u) | (conn->out.empty() ? 0u : std::uint32_t{EPOLLOUT});
        event.data.fd = conn->fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, conn->fd, &event);
    }
    void flush(const ConnPtr& conn) {
        const bool had = !conn->out.empty();
        while (!conn->out.empty()) {
            const auto n = ::send(conn->fd, conn->out.data(), conn->out.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            // The socket's buffer is full; the rest stays queued until epoll reports room.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) return close(conn);
            conn->out.erase(0, static_cast<std::size_t>(n));
        }
        // Drops the wish for writability once the queue is empty, as epoll would otherwise wake
        // the loop on every turn, and sets it when bytes remain.
        if (had || !conn->out.empty()) update(conn);
    }
    void readable(const ConnPtr& conn) {
        char buffer[64 * 1024];
        for (;;) {
            const auto n = ::recv(conn->fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) return close(conn);
            conn->reader.append(std::string_view(buffer, static_cast<std::size_t>(n)));
            // A frame's handler may close the connection, so the flag is tested before each
            // further frame.
            while (conn->open) {
                auto frame = conn->reader.next();
                if (!frame) break;
                if (conn->onFrame) conn->onFrame(*frame);
            }
            // A handler may also have switched reading off, as a non-reader's does on entering the
            // table. What is left then stays in the kernel's buffer.
            if (!conn->open || !conn->reading) break;
        }
    }
    void run() {
        std::vector<epoll_event> events(512);
        while (running_) {
            // Jobs are moved out under the lock and run without it, so a job can post another
            // without a deadlock. The new one runs on the next turn.
            std::vector<std::function<void()>> jobs;
            {
                std::lock_guard lock(jobsMutex_);
                jobs.swap(jobs_);
            }
            for (auto& job : jobs)
                job();
            const auto now = Clock::now();
            for (auto& ticker : tickers_)
                ticker(now);
            // Waits at most 2 ms, which sets how promptly jobs and tickers run when no traffic
            // comes.
            const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 2);
            for (int i = 0; i < n; ++i) {
                auto it = conns_.find(events[i].data.fd);
                // An earlier event of the same batch may have closed this connection.
                if (it == conns_.end()) continue;
                // A copy of the pointer, so the connection stays alive when close erases it from
                // the map.
                auto conn = it->second;
                // Hang-ups go through the reading path too, so data still buffered is handled
                // before the end of file closes the connection.
                if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                    if (conn->reading) {
                        readable(conn);
                    } else if (events[i].events & (EPOLLHUP | EPOLLERR)) {
                        close(conn);
                    }
                }
                if (conn->open && (events[i].events & EPOLLOUT)) flush(conn);
            }
        }
    }

    int epoll_;
    std::map<int, ConnPtr> conns_;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::mutex jobsMutex_;
    std::vector<std::function<void()>> jobs_;
    std::vector<std::function<void(Clock::time_point)>> tickers_;
};

// ---- a player --------------------------------------------------------------------------------------

std::atomic<PhaseStats*> gStats{nullptr};  // the phase being measured
std::atomic<bool> gBetting{true};           // players bet (off between phases)
std::atomic<int> gOpenings{0};              // betting openings the players saw in the phase

struct Ports {
    std::uint16_t logon = 0, game = 0;
};

// The same request registers a new guest and logs in a returning one; ProbeLogin sends it again
// and again for one account.
logon::message::RequestFastRegister guestRequest(const std::string& account) {
    logon::message::RequestFastRegister request;
    request.set_account(account);
    request.set_machineid(account);
    request.set_gender(2);
    request.set_faceid(1);
    request.set_loginpass(kPassword);
    request.set_insurepass(kPassword);
    return request;
}

// Goes from logIn through logonFrame to a second connection, then enter, and gameFrame marks the
// seat at the table. From then on tick acts according to the kind. The callbacks hold a plain
// pointer to the player, so it must outlive its loop's running.
class Player {
public:
    // Players and the probe are the kinds whose figures are recorded. The other three put load on
    // the server, and their logins and entries stay out of the statistics.
    enum class Kind { Player, Probe, NonReader, Toggler, Churner };

    Player(Loop& loop, Ports ports, std::string account, std::string address, Kind kind)
        : loop_(loop), ports_(ports), account_(std::move(account)), address_(std::move(address)), kind_(kind),
          random_(std::hash<std::string>{}(account_)) {}

    // On the loop's thread.
    void logIn() {
        logon_ = loop_.connect(ports_.logon, address_);
        if (!logon_) return fail();
        logon_->onFrame = [this](servers::Frame& f) { logonFrame(f); };
        // Losing the connection before the login is answered is a failure; afterwards it has no
        // effect on the player.
        logon_->onClose = [this] {
            if (!loggedIn_) fail();
        };
        // The clock starts after the connect, so the figure leaves that out. In the login storm a
        // loop starts all its players in one job and reads answers only after it, and that wait is
        // in the figure.
        loginSent_ = Clock::now();
        loop_.send(logon_, 0, 0, guestRequest(account_));
    }
    bool atTable() const { return atTable_; }
    bool failed() const { return failed_; }

    void tick(Clock::time_point now) {
        // Leaving the table does not clear the flag; a closed game connection does. A churner
        // therefore keeps getting turns while it is away.
        if (!atTable_ || !game_ || !game_->open) return;
        if (kind_ == Kind::Toggler) return toggle(now);
        if (kind_ == Kind::Churner) return churn(now);
        if (kind_ == Kind::NonReader) return;
        // Three conditions meet: the table's round is open, the phase allows bets and this
        // player's own interval is over.
        if (betting_ && gBetting && now >= nextBet_) {
            // The probe bets four times a second and an ordinary player once, so one connection
            // gives a closer series of samples.
            const auto every = kind_ == Kind::Probe ? 250ms : 1000ms;
            nextBet_ = now + every;
            brnn::message::ClientMessageRequestAddBet bet;
            bet.set_betarea(std::to_string(std::uniform_int_distribution<int>(0, 3)(random_)));
            bet.set_singlescore(100);
            // Recorded before sending, with the phase current at this moment. The answer may
            // arrive when another phase, or none, is being measured.
            pendingBets_.push_back({now, gStats.load()});
            ++pendingCount_;
            loop_.send(game_, 150, 1, bet);
        }
        // Bets are queued in the order sent, so checking the oldest is enough. After 20 s it
        // counts as unanswered.
        while (!pendingBets_.empty() && now - pendingBets_.front().first > 4 * kAnswerTimeout) {
            if (auto* stats = pendingBets_.front().second) (kind_ == Kind::Probe ? stats->probeBet : stats->bet).unanswered(1);
            pendingBets_.pop_front();
            --pendingCount_;
        }
    }
    // Bets sent and not answered yet, counted into their phase.
    void countUnanswered() {
        for (auto& [at, stats] : pendingBets_) {
            if (stats) (kind_ == Kind::Probe ? stats->probeBet : stats->bet).unanswered(1);
        }
        pendingBets_.clear();
        pendingCount_ = 0;
    }
    int pending() const { return pendingCount_; }

private:
    // Counts a player once at most. A refusal at the table also goes under the login figure, as
    // does a failed connect.
    void fail() {
        if (failed_) return;
        failed_ = true;
        if (auto* stats = gStats.load(); stats && (kind_ == Kind::Player || kind_ == Kind::Probe)) stats->login.failed();
    }
    void logonFrame(servers::Frame& frame) {
        if (frame.main != 0 || frame.sub != 0 || loggedIn_) return;
        common::message::ReplyPlayerDetailInfo reply;
        if (!reply.ParseFromString(frame.body) || reply.errorcode() != 0) return fail();
        loggedIn_ = true;
        if (auto* stats = gStats.load(); stats && (kind_ == Kind::Player || kind_ == Kind::Probe))
            stats->login.add(msSince(loginSent_));
        userId_ = reply.userid();
        // This value goes back to the game port as the password of the login there, which ties the
        // two connections together.
        ticket_ = reply.lottery();
        // The hall's logon connection stays open; frames on it are read and dropped.
        logon_->onFrame = nullptr;
        // The small receive buffer fills soon once the non-reader stops, so the data backs up at
        // the server sooner.
        game_ = loop_.connect(ports_.game, address_, kind_ == Kind::NonReader ? 4096 : 0);
        if (!game_) return fail();
        game_->onFrame = [this](servers::Frame& f) { gameFrame(f); };
        game_->onClose = [this] { atTable_ = false; };
        enter();
    }
    // Used for the first entry and again each time a churner comes back.
    void enter() {
        common::message::LoginByUserIDRequest login;
        login.set_userid(userId_);
        login.set_password(std::to_string(ticket_));
        login.set_kindid(1);
        login.set_serverid(101);
        login.set_machineid(account_);
        enterSent_ = Clock::now();
        loop_.send(game_, 151, 0, login);
    }
    void gameFrame(servers::Frame& frame) {
        if (frame.main == 151 && frame.sub == 0) {
            common::message::ReplyPlayerDetailInfo reply;
            if (!reply.ParseFromString(frame.body) || reply.errorcode() != 0) {
                if (kind_ == Kind::Churner) return;  // tries again on its next turn
                return fail();
            }
            atTable_ = true;
            // The first entry is the one timed, and only for the measured kinds.
            if (auto* stats = gStats.load(); stats && !entered_ && (kind_ == Kind::Player || kind_ == Kind::Probe))
                stats->enter.add(msSince(enterSent_));
            entered_ = true;
            // Waits for the entry's answer before it stops reading, so the server holds it as a
            // player at the table.
            if (kind_ == Kind::NonReader) loop_.stopReading(game_);
            return;
        }
        // Confirms the leave; churn waits for this before it enters again.
        if (frame.main == 151 && frame.sub == 1) {
            left_ = true;
            return;
        }
        if (frame.main != 150) return;
        switch (frame.sub) {
            case 1:
                // An answer names no bet, so it is matched to the oldest one waiting, which relies
                // on the server answering in the order it received them. The body is not read: a
                // refused bet counts as answered too.
                if (!pendingBets_.empty()) {
                    auto [at, stats] = pendingBets_.front();
                    pendingBets_.pop_front();
                    --pendingCount_;
                    if (stats) (kind_ == Kind::Probe ? stats->probeBet : stats->bet).add(msSince(at));
                }
                break;
            case 101:
            case 152:
                // Counts one for each player that sees the opening, so 200 players and one round
                // add about 200.
                if (gStats.load()) ++gOpenings;
                betting_ = true;
                // A random delay of up to 900 ms spreads the first bets, which would otherwise all
                // leave at the same moment.
                nextBet_ = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 900)(random_));
                break;
            case 102: {
                brnn::message::ServerMessageOutGivingBetInfo info;
                // Several of these frames can come in a round; only the one marked as last closes
                // the betting.
                if (info.ParseFromString(frame.body) && info.islast()) betting_ = false;
                break;
            }
            case 103:
            case 104:
            case 105:
            case 151:
            case 153:
            case 154:
                betting_ = false;
                break;
            case 2:
            case 3:
                toggleAnswered_ = true;
                break;
            default:
                break;
        }
    }
    // Sits down and stands up again as fast as the frame limit lets it.
    void toggle(Clock::time_point now) {
        if (now < nextToggle_) return;
        // One step every 6 ms at the fastest, about 166 a second. The side flips on sending,
        // without waiting for an answer, so a refusal does not stall the alternation.
        nextToggle_ = now + 6ms;
        if (sitting_) {
            brnn::message::ClientMessageRequestGiveupHonoredSite up;
            up.set_honoredsiteid(seat_);
            loop_.send(game_, 150, 3, up);
        } else {
            brnn::message::ClientMessageRequestHonoredSite down;
            down.set_honoredsiteid(seat_);
            loop_.send(game_, 150, 2, down);
        }
        sitting_ = !sitting_;
    }
    // Leaves the table and comes back, over and over.
    void churn(Clock::time_point now) {
        if (now < nextChurn_) return;
        nextChurn_ = now + 50ms;
        // Until the leave is confirmed it is sent again every 50 ms. A full round of leaving and
        // entering therefore takes 100 ms or more.
        if (!left_) {
            loop_.send(game_, 151, 1, std::string());
        } else {
            left_ = false;
            enter();
        }
    }

public:
    int seat_ = 0;

private:
    Loop& loop_;
    Ports ports_;
    std::string account_;
    std::string address_;
    Kind kind_;
    std::mt19937 random_;
    ConnPtr logon_, game_;
    // These start at the clock's epoch, so the first turn finds each of them due.
    Clock::time_point loginSent_, enterSent_, nextBet_, nextToggle_, nextChurn_;
    // In sending order, each with its time and the phase it counts for; the phase may be null.
    std::deque<std::pair<Clock::time_point, PhaseStats*>> pendingBets_;
    std::atomic<int> pendingCount_{0};  // read from the measuring thread
    std::int64_t userId_ = 0, ticket_ = 0;
    bool loggedIn_ = false, entered_ = false, atTable_ = false, failed_ = false, betting_ = false;
    bool sitting_ = false, left_ = false, toggleAnswered_ = false;
};

// ---- attackers that are not players ----------------------------------------------------------------

// Connections that send a frame's header and then a byte now and then.
class Drip {
public:
    // Eight connections share an address: 100 of them use 13, which is how far runCrowd moves its
    // address counter on.
    Drip(Loop& loop, std::uint16_t port, int count, int firstAddress) : loop_(loop), port_(port) {
        for (int i = 0; i < count; ++i)
            addresses_.push_back(addressFor(firstAddress + i / 8));
        conns_.resize(count);
    }
    void tick(Clock::time_point now) {
        if (now < next_) return;
        next_ = now + 200ms;
        for (std::size_t i = 0; i < conns_.size(); ++i) {
            auto& conn = conns_[i];
            // A connection the server has cut is opened again on the next turn, so the number of
            // slow connections keeps up through the phase.
            if (!conn || !conn->open) {
                conn = loop_.connect(port_, addresses_[i]);
                // The first 8 bytes of a frame with a 60,000-byte body. At one more byte every 200
                // ms the rest would take over three hours, so the frame stays unfinished.
                if (conn) loop_.sendRaw(conn, servers::encodeFrame(0, 0, std::string(60000, 'x')).substr(0, 8));
                continue;
            }
            loop_.sendRaw(conn, "x");
        }
    }

private:
    Loop& loop_;
    std::uint16_t port_;
    std::vector<std::string> addresses_;
    std::vector<ConnPtr> conns_;
    Clock::time_point next_{};
};

// Account logins with wrong passwords for bound phones, answer by answer. The logon throttles wrong
// passwords per account and address and per address, so the burst spreads itself as a botnet would: each
// try comes on a fresh connection from the next of many addresses. Its answers tell how many were
// hashed (a wrong password) and how many the throttle turned away before any hashing.
class PasswordBurst {
public:
    PasswordBurst(Loop& loop, std::uint16_t port, std::vector<std::string> phones, int firstAddress)
        : loop_(loop), port_(port), phones_(std::move(phones)), firstAddress_(firstAddress) {
        // Four slots for each phone, so with four phones at most 16 tries are under way together.
        conns_.resize(phones_.size() * 4);
        waiting_.assign(conns_.size(), false);
    }
    static constexpr int kAddresses = 64;
    void tick(Clock::time_point) {
        for (std::size_t i = 0; i < conns_.size(); ++i) {
            auto& conn = conns_[i];
            // A slot is busy while its try waits on an open connection. An answer or a cut frees
            // it, and the next turn starts the next try with no pause.
            if (waiting_[i] && conn && conn->open) continue;
            if (conn) loop_.close(conn);
            // The counter moves on with each connect, failed ones included, so tries walk through
            // the 64 addresses in turn.
            conn = loop_.connect(port_, addressFor(firstAddress_ + next_++ % kAddresses));
            waiting_[i] = false;
            if (!conn) continue;
            conn->onFrame = [this, i](servers::Frame& frame) {
                // Cleared before the frame is examined, so an unexpected answer frees the slot as
                // well.
                waiting_[i] = false;
                common::message::ReplyPlayerDetailInfo reply;
                if (frame.main != 0 || frame.sub != 2 || !reply.ParseFromString(frame.body)) return;
                // Error code 1 is taken as a password that was checked and found wrong; other
                // codes count as turned away.
                ++(reply.errorcode() == 1 ? hashed_ : throttled_);
            };
            logon::message::RequestLoginByAccount login;
            login.set_mobilephone(phones_[i % phones_.size()]);
            // A running number makes each password different from the one before.
            login.set_loginpass("wrong" + std::to_string(++tries_));
            waiting_[i] = true;
            loop_.send(conn, 0, 2, login);
        }
    }
    std::string line() const {
        return std::to_string(tries_.load()) + " tries from " + std::to_string(kAddresses) + " addresses: " +
               std::to_string(hashed_.load()) + " hashed (wrong password), " + std::to_string(throttled_.load()) +
               " turned away by the throttle";
    }

private:
    Loop& loop_;
    std::uint16_t port_;
    std::vector<std::string> phones_;
    int firstAddress_;
    std::vector<ConnPtr> conns_;
    std::vector<bool> waiting_;
    int next_ = 0;
    std::atomic<int> tries_{0}, hashed_{0}, throttled_{0};
};

// Binds a phone to a new guest, so that wrong passwords for it are hashed. Blocking, before the run.
bool bindPhone(Loop& loop, std::uint16_t port, const std::string& account, const std::string& phone,
               const std::string& address) {
    // 0 while under way, 1 when bound, -1 when it failed. The loop's thread sets it and the caller
    // polls it.
    std::atomic<int> step{0};
    loop.post([&] {
        auto conn = loop.connect(port, address);
        if (!conn) {
            step = -1;
            return;
        }
        // Each answer sends the next request: registration leads to the code, the code to the
        // binding, and the binding's answer sets the result and closes the connection.
        conn->onFrame = [&, conn](servers::Frame& frame) {
            if (frame.main == 0 && frame.sub == 0) {
                logon::message::RequestVerifyCode code;
                code.set_mobilephone(phone);
                code.set_type(2);
                loop.send(conn, 0, 4, code);
            } else if (frame.main == 0 && frame.sub == 4) {
                logon::message::RequestBindMobile bind;
                bind.set_mobilephone(phone);
                bind.set_verifycode(kSmsCode);
                bind.set_newpass("bench123456");
                loop.send(conn, 1, 5, bind);
            } else if (frame.main == 1 && frame.sub == 5) {
                logon::message::ReplyBindMobile reply;
                step = reply.ParseFromString(frame.body) && reply.errorcode() == 0 ? 1 : -1;
                loop.close(conn);
            }
        };
        loop.send(conn, 0, 0, guestRequest(account));
    });
    // A thousand waits of 10 ms, about 10 s at most. The loop must already be running, or the job
    // would not start.
    for (int i = 0; i < 1000 && step == 0; ++i)
        std::this_thread::sleep_for(10ms);
    return step == 1;
}

// ---- the run ---------------------------------------------------------------------------------------

struct Crowd {
    std::vector<std::unique_ptr<Loop>> loops;
    // Index l is run by loop l, which is the thread that ticks those players and handles their
    // frames.
    std::vector<std::vector<std::unique_ptr<Player>>> players;  // by loop
    Player* probe = nullptr;
};

template <class Pred>
bool waitFor(Pred pred, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // One last look after the deadline, in case the condition came true during the final pause.
    return pred();
}

void report(const char* phase, PhaseStats& s, ServerProcess& server, double cpu, double seconds) {
    const auto [rss, peak] = server.memory();
    std::printf("  %s\n", phase);
    std::printf("    login        %s\n", s.login.line().c_str());
    std::printf("    table entry  %s\n", s.enter.line().c_str());
    std::printf("    bet answer   %s\n", s.bet.line().c_str());
    std::printf("    probe bet    %s\n", s.probeBet.line().c_str());
    std::printf("    probe login  %s\n", s.probeLogin.line().c_str());
    // The share can pass 100 when the server uses several cores: 6 s of CPU in a 12 s window is 50
    // %, and 18 s is 150 %.
    std::printf("    server       RSS %.0f MB (peak %.0f MB), CPU %.0f %% of a core\n", rss, peak,
                seconds > 0 ? 100 * cpu / seconds : 0.0);
    std::fflush(stdout);
}

// A returning guest logging in on a fresh connection once a second: the probe's login latency.
class ProbeLogin {
public:
    ProbeLogin(Loop& loop, std::uint16_t port, std::string account) : loop_(loop), port_(port), account_(std::move(account)) {}
    void tick(Clock::time_point now) {
        if (now < next_) return;
        next_ = now + 1s;
        if (conn_) loop_.close(conn_);
        conn_ = loop_.connect(port_, "127.0.0.1");
        // Taken when the login is sent and captured by value, so the answer counts for that phase
        // even if it comes after a change.
        auto* stats = gStats.load();
        if (!conn_) {
            if (stats) stats->probeLogin.failed();
            return;
        }
        // The turn's start time, taken before the connect, so this figure includes connecting; the
        // crowd's login figure does not.
        const auto sent = now;
        conn_->onFrame = [stats, sent](servers::Frame& frame) {
            if (frame.main == 0 && frame.sub == 0 && stats) stats->probeLogin.add(msSince(sent));
        };
        loop_.send(conn_, 0, 0, guestRequest(account_));
    }

private:
    Loop& loop_;
    std::uint16_t port_;
    std::string account_;
    ConnPtr conn_;
    Clock::time_point next_{};
};

// One crowd size from start to end: a fresh server, the logins, a quiet phase, a phase under load,
// then everything stopped in order.
void runCrowd(const std::string& binary, int count, bool& quick) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("hc-bench-load-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::unique_ptr<ServerProcess> server;
    try {
        server = std::make_unique<ServerProcess>(binary, dataDir, quick);
    } catch (const std::exception&) {
        if (!quick) throw;
        // Passed by reference, so later crowd sizes start with the plain command line straight
        // away. If that fails too, the exception goes to main.
        quick = false;  // an older build without quick rounds
        std::filesystem::remove_all(dataDir);
        server = std::make_unique<ServerProcess>(binary, dataDir, quick);
    }
    const Ports ports{server->logonPort, server->gamePort};
    std::printf("%d players at the bull table (%s rounds)\n", count, quick ? "quick" : "normal");

    constexpr int kLoops = 4;
    Crowd crowd;
    for (int i = 0; i < kLoops; ++i) {
        crowd.loops.push_back(std::make_unique<Loop>());
        crowd.players.emplace_back();
    }
    // Runs one past the count: the last index is the probe. Twelve players share an address, so
    // 1,000 players need 84.
    for (int i = 0; i <= count; ++i) {
        const bool probe = i == count;
        auto player = std::make_unique<Player>(*crowd.loops[i % kLoops], ports,
                                               (probe ? "bench-probe" : "bench-player-") + std::to_string(i),
                                               addressFor(i / 12), probe ? Player::Kind::Probe : Player::Kind::Player);
        if (probe) crowd.probe = player.get();
        crowd.players[i % kLoops].push_back(std::move(player));
    }
    for (int l = 0; l < kLoops; ++l) {
        auto& list = crowd.players[l];
        // The ticker keeps a reference to the list, so all the lists must exist and be filled
        // before any loop starts.
        crowd.loops[l]->everyTurn([&list](Clock::time_point now) {
            for (auto& p : list)
                p->tick(now);
        });
        crowd.loops[l]->start();
    }
    auto settled = [&] {
        int ready = 0, failed = 0;
        for (auto& list : crowd.players) {
            for (auto& p : list) {
                ready += p->atTable();
                failed += p->failed();
            }
        }
        // A failed player counts as settled too, so a few refusals do not hold up the run for the
        // whole minute. The extra one is the probe.
        return ready + failed >= count + 1;
    };
    auto pending = [&] {
        int n = 0;
        for (auto& list : crowd.players) {
            for (auto& p : list)
                n += p->pending();
        }
        return n;
    };
    const double windows = quick ? 12.0 : 40.0;  // two quick rounds, or one round at the normal pace
    // One phase: set the statistics, let the players bet for the window, stop the bets, wait for
    // answers, then print. The order keeps a new bet from being recorded with no phase to count
    // for.
    auto measure = [&](const char* name, PhaseStats& stats, double seconds) {
        const double cpu0 = server->cpuSeconds();
        const auto t0 = Clock::now();
        gOpenings = 0;
        gStats = &stats;
        gBetting = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        gBetting = false;
        // No new bets are due now, so this gives the open ones time to be answered. What is left
        // afterwards is counted as unanswered.
        waitFor([&] { return pending() == 0; }, std::chrono::seconds(quick ? 10 : 30));
        gStats = nullptr;
        // Lets the loops finish a turn in which they had already read the old pointer.
        std::this_thread::sleep_for(50ms);
        // The queues belong to the loops' threads, so the counting is posted to them, and the
        // pause after it gives the jobs time to run before the report.
        for (int l = 0; l < kLoops; ++l)
            crowd.loops[l]->post([&list = crowd.players[l]] {
                for (auto& p : list)
                    p->countUnanswered();
            });
        std::this_thread::sleep_for(50ms);
        // CPU and time both run from the start of the phase to here, the wait for answers
        // included. In the quiet phase the login storm comes before that start, so its CPU use is
        // not in the percentage.
        report(name, stats, *server, server->cpuSeconds() - cpu0, std::chrono::duration<double>(Clock::now() - t0).count());
        int seated = 0;
        for (auto& list : crowd.players) {
            for (auto& p : list)
                seated += p->atTable();
        }
        std::printf("    players      %d of %d still at the table; %d saw betting open\n", seated, count + 1,
                    gOpenings.load());
    };

    // The storm: everyone logs in at once.
    PhaseStats quiet;
    // Set before the logins are posted, so that the storm's login and entry times land in the
    // quiet phase.
    gStats = &quiet;
    for (int l = 0; l < kLoops; ++l)
        crowd.loops[l]->post([&list = crowd.players[l]] {
            for (auto& p : list)
                p->logIn();
        });
    waitFor(settled, 60s);
    // A loop of its own, so the probe's login times are not held up by the work of the players'
    // loops.
    Loop probeLoop;
    ProbeLogin probeLogin(probeLoop, ports.logon, "bench-probe-login");
    probeLoop.everyTurn([&](Clock::time_point now) {
        if (gStats.load()) probeLogin.tick(now);
    });
    probeLoop.start();
    measure("quiet (the login storm, then betting)", quiet, windows);

    // The attackers.
    Loop attackLoop;
    std::vector<std::unique_ptr<Player>> attackers;
    std::unique_ptr<Drip> drip;
    std::unique_ptr<PasswordBurst> burst;
    // Needs no lock, since one thread reads and writes it. While it is false the ticker returns at
    // once, so the main thread can fill the lists below although the loop already runs for
    // bindPhone.
    bool attacking = false;  // on the attack loop's thread
    attackLoop.everyTurn([&](Clock::time_point now) {
        if (!attacking) return;
        for (auto& a : attackers)
            a->tick(now);
        drip->tick(now);
        if (burst) burst->tick(now);
    });
    attackLoop.start();
    int address = 4000;
    for (int i = 0; i < 3; ++i) {
        attackers.push_back(std::make_unique<Player>(attackLoop, ports, "bench-toggler-" + std::to_string(i),
                                                     addressFor(address++), Player::Kind::Toggler));
        attackers.back()->seat_ = i * 2;  // the seats the bots leave free
    }
    for (int i = 0; i < 40; ++i)
        attackers.push_back(std::make_unique<Player>(attackLoop, ports, "bench-nonreader-" + std::to_string(i),
                                                     addressFor(address + i / 10), Player::Kind::NonReader));
    address += 4;
    for (int i = 0; i < 20; ++i)
        attackers.push_back(std::make_unique<Player>(attackLoop, ports, "bench-churn-" + std::to_string(i),
                                                     addressFor(address + i / 10), Player::Kind::Churner));
    address += 2;
    std::vector<std::string> phones;
    for (int i = 0; i < 4; ++i) {
        const auto phone = "1380000" + std::to_string(1000 + i);
        // Only phones that were really bound are used; the rest are left out. With none at all
        // there is no burst.
        if (bindPhone(attackLoop, ports.logon, "bench-phone-" + std::to_string(i), phone, addressFor(address)))
            phones.push_back(phone);
    }
    ++address;
    drip = std::make_unique<Drip>(attackLoop, ports.logon, 100, address);
    address += 13;
    if (!phones.empty()) burst = std::make_unique<PasswordBurst>(attackLoop, ports.logon, phones, address);
    // The flag is set in the same job as the logins and after everything is built, so the ticker's
    // first real turn finds it all in place.
    attackLoop.post([&] {
        for (auto& a : attackers)
            a->logIn();
        attacking = true;
    });
    // A head start for the new connections. No phase is set during this second, so the logins of
    // the probe do not count either.
    std::this_thread::sleep_for(1s);
    PhaseStats attacked;
    measure("under attack (3 seat togglers, 40 non-readers, 20 churners, 100 drips, a password burst from "
            "64 addresses)",
            attacked, windows);

    // All threads must stop before the function's locals go, because tickers and callbacks refer
    // to them. The password counts are printed once their loop is still, so they are final.
    attackLoop.stop();
    if (burst) std::printf("    password burst  %s\n", burst->line().c_str());
    probeLoop.stop();
    for (auto& loop : crowd.loops)
        loop->stop();
    // Ends the server and waits for it before its data directory is removed.
    server.reset();
    std::filesystem::remove_all(dataDir);
}

}  // namespace

int main(int, char**) {
    ::signal(SIGPIPE, SIG_IGN);
    // A player holds two sockets, so 1,000 of them need over 2,000, more than the usual soft limit
    // of 1,024. The server inherits the raised limit through the fork.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const char* chosen = std::getenv("HALL_BENCH_SERVER");
    // A variable that is set but empty counts as not set.
    const std::string binary = chosen && *chosen ? chosen : HC_BINARY_DIR "/servers/hall-server";
    std::vector<int> sizes{200, 1000};
    if (const char* text = std::getenv("HALL_BENCH_PLAYERS"); text && *text) {
        sizes.clear();
        std::istringstream in(text);
        // Stops at the first word that is not a number. The list replaces the default sizes, so
        // text without a leading number runs no crowd at all.
        for (int n; in >> n;)
            sizes.push_back(n);
    }
    std::printf("server load: %s\n", binary.c_str());
    std::printf("targets: under attack bet answers p99 < 50 ms, every login < 1000 ms, RSS < 300 MB, "
                "the probe never unanswered\n");
    // Lives outside the loop so that what the first crowd finds out about quick rounds holds for
    // the rest.
    bool quick = true;
    for (int n : sizes) {
        // A crowd that fails is reported and the next size still runs. The exit status stays 0,
        // and the targets are printed for the reader to compare.
        try {
            runCrowd(binary, n, quick);
        } catch (const std::exception& e) {
            std::printf("  %d players: %s\n", n, e.what());
        }
    }
    return 0;
}
