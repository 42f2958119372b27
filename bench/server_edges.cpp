// What a hostile peer gets out of the stand-in servers at their edges, one figure a probe: memory for a
// chunked body, the web pages while slow clients drip their headers, the owner's login during a burst
// of wrong passwords from another address, what a recovery request tells of a number, a real player's
// code after one address floods the code table, guest registrations a second, log bytes a second under
// a burst of wrong passwords. Every probe runs against fresh in-process servers on the wall clock.
// Usage: bench_server_edges [probe ...] (all of them when none is named).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common_server_message.pb.h"
#include "engine/base/Log.h"
#include "logon_server_message.pb.h"
#include "servers/Frame.h"
#include "servers/ServerSuite.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kPassword = "246802";
constexpr const char* kCode = "135790";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the kernel's own figures for this process. The text after the field name is a padded
// number and a unit, and stol skips the padding and stops at the unit, so "VmRSS:   20480 kB"
// gives 20480. A field that is not there gives -1.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

int connectTo(std::uint16_t port, const std::string& from = "", int timeoutSeconds = 10) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (!from.empty()) {
        sockaddr_in source{};
        // The port stays zero, so the kernel picks a free one and many connections can share one
        // source address.
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    // Set before connecting, since the send timeout also bounds connect on Linux. Both directions
    // get the same limit, so a silent server cannot hang a probe.
    timeval timeout{timeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loops because the kernel may take part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error return, where the default signal would end the whole bench. A send
// timeout also comes back as false.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The servers' framing over a blocking loopback socket.
struct Client {
    // A failed connect leaves -1 here. Sends and receives on it then fail at once, so callers see
    // a missing answer and need no separate check.
    explicit Client(std::uint16_t port, const std::string& from = "") : fd(connectTo(port, from)) {}
    ~Client() {
        if (fd >= 0) ::close(fd);
    }
    bool send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message) {
        return sendAll(fd, servers::encodeFrame(main, sub, message.SerializeAsString()));
    }
    // Waits for one kind of frame and drops the others that come before it. Empty means the
    // connection ended or stayed silent for the receive timeout, which starts afresh with each
    // recv.
    std::optional<servers::Frame> expect(std::uint16_t main, std::uint16_t sub) {
        for (;;) {
            // Buffered frames are used up before the next recv, because one read can bring
            // several. Reading first could block on an answer that has already arrived. Frames
            // behind the match stay in the reader for the next call.
            while (auto frame = reader.next()) {
                if (frame->main == main && frame->sub == sub) return frame;
            }
            char buffer[16 * 1024];
            const auto n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return std::nullopt;
            reader.append(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }
    // One request and its answer. An empty result means that no answer came; a refusal by the
    // server still comes back as a message, with its error code set.
    template <class Message>
    std::optional<Message> ask(std::uint16_t main, std::uint16_t sub, std::uint16_t answerMain,
                               std::uint16_t answerSub, const google::protobuf::MessageLite& request) {
        if (!send(main, sub, request)) return std::nullopt;
        auto frame = expect(answerMain, answerSub);
        if (!frame) return std::nullopt;
        Message message;
        message.ParseFromString(frame->body);
        return message;
    }
    int fd;
    servers::FrameReader reader{64 * 1024 * 1024};
};

// The account doubles as the machine id, so two guests with different names also differ as
// machines.
logon::message::RequestFastRegister guestRequest(const std::string& account) {
    logon::message::RequestFastRegister request;
    request.set_account(account);
    request.set_machineid(account);
    request.set_gender(2);
    request.set_faceid(3);
    request.set_loginpass(kPassword);
    return request;
}

std::optional<common::message::ReplyPlayerDetailInfo> accountLogin(Client& client, const std::string& phone,
                                                                   const std::string& password) {
    logon::message::RequestLoginByAccount request;
    request.set_mobilephone(phone);
    request.set_loginpass(password);
    return client.ask<common::message::ReplyPlayerDetailInfo>(0, 2, 0, 2, request);
}

// Waits for the answer and drops it, so the server has dealt with the request before the caller
// goes on to use the code.
void requestCode(Client& client, const std::string& phone, int type) {
    logon::message::RequestVerifyCode request;
    request.set_mobilephone(phone);
    request.set_type(type);
    client.send(0, 4, request);
    client.expect(0, 4);
}

// Keeps a missing answer apart from an error code. The new password is the one bindPlayer sets, so
// a recovery that succeeds leaves the player's password as it was.
std::optional<int> findPassword(Client& client, const std::string& phone, const std::string& code) {
    logon::message::RequestFindPass request;
    request.set_mobilephone(phone);
    request.set_verifycode(code);
    request.set_newpass("abc12345");
    auto reply = client.ask<logon::message::ReplyFindPass>(0, 5, 0, 5, request);
    if (!reply) return std::nullopt;
    return reply->errorcode();
}

struct Servers {
    // Starts a suite on an empty data directory named after the process id, so two benches running
    // side by side do not share one. The adjust hook runs after the defaults are filled in and
    // before the start, so it can override them.
    explicit Servers(const std::function<void(servers::ServerConfig&)>& adjust = {}) {
        dataDir = std::filesystem::temp_directory_path() / ("hc-edges-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        servers::ServerConfig config;
        config.dataDir = dataDir;
        config.defaultPassword = kPassword;
        config.verificationCode = kCode;
        if (adjust) adjust(config);
        suite = std::make_unique<servers::ServerSuite>(config);
        ports = suite->start();
    }
    ~Servers() {
        // The suite goes first, while its directory still exists; the directory is removed once
        // nothing runs on it.
        suite.reset();
        std::filesystem::remove_all(dataDir);
    }
    // A guest who binds this phone with kPassword' password "abc12345".
    void bindPlayer(const std::string& phone) {
        Client client(ports.logon);
        client.ask<common::message::ReplyPlayerDetailInfo>(0, 0, 0, 0, guestRequest("owner-" + phone));
        requestCode(client, phone, 2);
        logon::message::RequestBindMobile bind;
        bind.set_mobilephone(phone);
        bind.set_verifycode(kCode);
        bind.set_newpass("abc12345");
        client.ask<logon::message::ReplyBindMobile>(1, 5, 1, 5, bind);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<servers::ServerSuite> suite;
    servers::ServerPorts ports;
};

// A chunked POST of 600 MB: how much was sent before the server answered or closed, and the peak memory.
void chunkedBody() {
    Servers s;
    // Client and server share this process, so both memory figures cover the two together. The
    // peak belongs to the process's whole life: it is this probe's own when it runs first, as it
    // does when no probe is named.
    const long before = statusKb("VmRSS:");
    const int fd = connectTo(s.ports.http);
    sendAll(fd, "POST /pay HTTP/1.1\r\nHost: probe\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Chunk sizes are hexadecimal: 100000 is 1,048,576 bytes, so one chunk carries 1 MB and the
    // loop counter doubles as the megabytes sent.
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
    int sentMb = 0;
    bool answered = false;
    const auto start = Clock::now();
    for (; sentMb < 600; ++sentMb) {
        // A zero timeout only peeks for something to read, so an early answer stops the upload and
        // a quiet server does not slow it.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            answered = true;
            break;
        }
        if (!sendAll(fd, chunk)) break;
    }
    // The zero-length chunk ends the body. It goes out only after all 600 chunks went through;
    // before it the server has no complete request to answer.
    if (!answered && sentMb == 600) {
        sendAll(fd, "0\r\n\r\n");
        char reply[256];
        answered = ::recv(fd, reply, sizeof reply, 0) > 0;
    }
    ::close(fd);
    std::printf("chunked-body: %d MB sent before the server %s (%.1f s); resident memory %ld MB before, "
                "peak %ld MB\n",
                sentMb, answered ? "answered" : "closed", secondsSince(start), before / 1024,
                statusKb("VmHWM:") / 1024);
}

// Slow clients each drip one header byte every 4 s; meanwhile a normal GET of a price list.
void dripHeaders() {
    Servers s;
    constexpr int kDrippers = 64;
    std::vector<int> fds;
    for (int i = 0; i < kDrippers; ++i) {
        const int fd = connectTo(s.ports.http, "127.0.0." + std::to_string(2 + i % 8));
        if (fd >= 0) fds.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> cut{0};
    std::thread dripper([&] {
        // No blank line follows, so the request never completes. It is 240 bytes long, which at
        // one byte every 4 s lasts 16 minutes, far beyond the 39 s the probe needs.
        const std::string header = "GET /androidCoin.json HTTP/1.1\r\nX-Slow: " + std::string(200, 'a');
        for (std::size_t i = 0; i < header.size() && !stop; ++i) {
            int open = 0;
            for (int& fd : fds) {
                if (fd < 0) continue;
                // The kernel can still accept a byte just after the server has closed; the reset
                // that follows makes a later send fail. A cut may therefore be noticed a round
                // late.
                if (::send(fd, &header[i], 1, MSG_NOSIGNAL) != 1) {
                    ::close(fd);
                    fd = -1;
                    ++cut;
                } else {
                    ++open;
                }
            }
            if (open == 0) break;
            // Four seconds in slices of 100 ms, so the thread sees the stop flag soon and join
            // does not wait out a whole pause.
            for (int k = 0; k < 40 && !stop; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Comes from an address that no slow client uses, with 3 s timeouts. The reply buffer is
    // zeroed and one byte is held back, so the comparison with the status line reads a terminated
    // string.
    auto get = [&] {
        const auto start = Clock::now();
        const int fd = connectTo(s.ports.http, "127.0.1.1", 3);
        bool ok = fd >= 0 && sendAll(fd, "GET /androidCoin.json HTTP/1.1\r\nHost: probe\r\nConnection: close\r\n\r\n");
        char reply[64] = {};
        ok = ok && ::recv(fd, reply, sizeof reply - 1, 0) > 0 && std::strncmp(reply, "HTTP/1.1 200", 12) == 0;
        if (fd >= 0) ::close(fd);
        return std::make_pair(ok, secondsSince(start));
    };
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto first = get();
    std::this_thread::sleep_for(std::chrono::seconds(8));
    const auto second = get();
    std::this_thread::sleep_for(std::chrono::seconds(30));
    // Until the join the dripper thread owns the entries of the list. Here its size is read, which
    // does not change, and the atomic count of cuts.
    const int stillOpen = static_cast<int>(fds.size()) - cut;
    stop = true;
    // Join before closing the rest: the thread marks the sockets it closed with -1, and closing
    // the same number twice could hit an unrelated descriptor.
    dripper.join();
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
    std::printf("drip-headers: %zu slow clients; GET at 1 s %s (%.2f s), at 9 s %s (%.2f s); after 39 s %d "
                "slow clients still connected\n",
                fds.size(), first.first ? "answered" : "timed out", first.second,
                second.first ? "answered" : "timed out", second.second, stillOpen);
}

// Twenty parallel wrong passwords from one address, then the owner from another.
void parallelLockout() {
    Servers s;
    const std::string phone = "13800000001";
    s.bindPlayer(phone);
    std::vector<std::unique_ptr<Client>> attackers;
    // All twenty connections are up before the first password goes out, so the tries arrive close
    // together.
    for (int i = 0; i < 20; ++i)
        attackers.push_back(std::make_unique<Client>(s.ports.logon, "127.0.0.2"));
    logon::message::RequestLoginByAccount wrong;
    wrong.set_mobilephone(phone);
    wrong.set_loginpass("wrong1");
    // Send on every connection first and read afterwards. Waiting for each answer in turn would
    // make the tries sequential, and the probe is about those that overlap.
    for (auto& a : attackers)
        a->send(0, 2, wrong);
    // Answers by error code, such as 5 of one and 15 of another. A connection that got no answer
    // is in neither count.
    std::map<int, int> codes;
    for (auto& a : attackers) {
        if (auto f = a->expect(0, 2)) {
            common::message::ReplyPlayerDetailInfo reply;
            reply.ParseFromString(f->body);
            ++codes[reply.errorcode()];
        }
    }
    Client owner(s.ports.logon, "127.0.0.3");
    const auto answer = accountLogin(owner, phone, "abc12345");
    std::string seen;
    for (auto [code, n] : codes)
        seen += " " + std::to_string(n) + "x" + std::to_string(code);
    std::printf("parallel-lockout: attackers answered%s; the owner from another address then %s (code %d)\n",
                seen.c_str(), answer && answer->errorcode() == 0 ? "got in" : "was refused",
                answer ? answer->errorcode() : -1);
}

// Recovery with a wrong code for a bound and an unbound number, then 300 probes of unbound numbers.
void enumeration() {
    Servers s;
    s.bindPlayer("13800000002");
    Client probe(s.ports.logon, "127.0.0.2");
    // The same wrong code for both numbers, so the binding is what differs between the two
    // requests. Equal answers mean that the code returned does not tell a bound number from an
    // unbound one.
    const auto bound = findPassword(probe, "13800000002", "000000");
    const auto unbound = findPassword(probe, "13800000003", "000000");
    std::set<int> answers;
    int answered = 0;
    const auto start = Clock::now();
    for (int i = 0; i < 300; ++i) {
        // Runs from 13910000000 to 13910000299, clear of the one number this probe binds. The
        // first missing answer ends the run, and the count shows how far it got.
        auto code = findPassword(probe, "139" + std::to_string(10000000 + i), "000000");
        if (!code) break;
        ++answered;
        answers.insert(*code);
    }
    std::printf("enumeration: bound number answered %d, unbound %d; %d of 300 probes answered in %.2f s "
                "(answers seen:",
                bound.value_or(-1), unbound.value_or(-1), answered, secondsSince(start));
    for (int a : answers)
        std::printf(" %d", a);
    std::printf(")\n");
}

// One address asks codes for 100,000 distinct numbers; then a real player asks one and uses it.
void codeFlood() {
    // The frame limit is lifted to a million a second so that it does not throttle the flood
    // before the code table is put to the test.
    Servers s([](servers::ServerConfig& c) { c.maxFramesPerSecond = 1000000; });
    s.bindPlayer("13800000004");
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t) {
        threads.emplace_back([&, t] {
            Client flood(s.ports.logon, "127.0.0.2");
            logon::message::RequestVerifyCode request;
            request.set_type(1);
            for (int i = 0; i < 5000; ++i) {
                // Twenty threads of 5,000 numbers with no overlap: thread 0 starts at 13710000000
                // and thread 19 ends at 13710099999. Each thread waits for an answer before its
                // next request.
                request.set_mobilephone("137" + std::to_string(10000000 + t * 5000 + i));
                if (!flood.send(0, 4, request) || !flood.expect(0, 4)) return;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    const double took = secondsSince(start);
    Client player(s.ports.logon, "127.0.0.3");
    requestCode(player, "13800000004", 1);
    const auto answer = findPassword(player, "13800000004", kCode);
    // An empty answer equals neither 0 nor 1, so a missing reply prints -1 with no remark.
    std::printf("code-flood: 100000 requests in %.1f s; the real player's right code then answered %d%s\n", took,
                answer.value_or(-1), answer == 0 ? " (accepted)" : answer == 1 ? " (expired)" : "");
}

// Twenty connections register new guests for two seconds.
void guestRate() {
    Servers s;
    std::atomic<int> made{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t) {
        threads.emplace_back([&, t] {
            Client c(s.ports.logon, "127.0.0.2");
            for (int i = 0; !stop; ++i) {
                // Thread and counter are both in the name, so no account is asked for twice and
                // each success is a new guest.
                auto reply = c.ask<common::message::ReplyPlayerDetailInfo>(
                    0, 0, 0, 0, guestRequest("flood-" + std::to_string(t) + "-" + std::to_string(i)));
                if (!reply) return;
                if (reply->errorcode() == 0) ++made;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The flag is read between requests, so each thread still finishes the one it has in flight.
    stop = true;
    for (auto& t : threads)
        t.join();
    std::printf("guest-rate: %d new guests in 2 s from one address (%d a second)\n", made.load(), made.load() / 2);
}

// Wrong passwords from sixteen connections for two seconds; the bytes the log gets.
void logBurst() {
    Servers s;
    s.bindPlayer("13800000005");
    std::atomic<std::size_t> bytes{0};
    // Installed after the setup, so the binding of the player is not counted. The extra byte
    // stands for the line end. The counter is atomic because log lines may come from several
    // threads at once.
    engine::Log::setSink([&](engine::LogLevel, std::string_view text) { bytes += text.size() + 1; });
    std::atomic<bool> stop{false};
    std::atomic<int> tries{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            Client c(s.ports.logon, "127.0.0." + std::to_string(2 + t));
            while (!stop) {
                // Odd threads try the bound number and even ones a number nobody bound, so the log
                // gets both kinds of refusal.
                if (!accountLogin(c, t % 2 ? "13800000005" : "13900000000", "wrong1")) return;
                ++tries;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop = true;
    for (auto& t : threads)
        t.join();
    // The counting sink refers to a local variable. That variable is destroyed before the servers
    // are, so the sink must be replaced before the function returns.
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    std::printf("log-burst: %d refused tries in 2 s wrote %zu log bytes (%zu a second)\n", tries.load(),
                bytes.load(), bytes.load() / 2);
}

}  // namespace

int main(int argc, char** argv) {
    // A sorted map: with no names given, the probes run in alphabetical order, chunked-body first.
    const std::map<std::string, std::function<void()>> probes{
        {"chunked-body", chunkedBody}, {"drip-headers", dripHeaders}, {"parallel-lockout", parallelLockout},
        {"enumeration", enumeration},  {"code-flood", codeFlood},     {"guest-rate", guestRate},
        {"log-burst", logBurst},
    };
    // Info lines must pass the level for log-burst to count them, while the empty sink keeps the
    // other probes' logging off the terminal.
    engine::Log::setLevel(engine::LogLevel::Info);
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    std::vector<std::string> chosen(argv + 1, argv + argc);
    if (chosen.empty())
        for (const auto& [name, probe] : probes)
            chosen.push_back(name);
    // Probes run in the order named. An unknown name ends the run with status 2, after those
    // before it have already run.
    for (const auto& name : chosen) {
        auto it = probes.find(name);
        if (it == probes.end()) {
            std::fprintf(stderr, "no probe %s\n", name.c_str());
            return 2;
        }
        it->second();
        // Shows each figure as soon as it is known, even when the output goes to a pipe.
        std::fflush(stdout);
    }
    return 0;
}
