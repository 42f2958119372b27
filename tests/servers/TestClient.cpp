/*
 * Speaks the servers' framing over one blocking socket. next() feeds received bytes to reader_
 * until a whole frame is ready, and expectFrame calls it repeatedly, moving frames of other pairs
 * to skipped_. closedByServer reads the socket directly and throws the bytes away, so it belongs
 * at the end of a connection's use.
 */
#include "TestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace servers::test {

TestClient::TestClient(std::uint16_t port, const std::string& fromAddress, int receiveBuffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("no socket");
    // Set before connect, because the TCP window scale is agreed during the handshake.
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (!fromAddress.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, fromAddress.c_str(), &source.sin_addr);
        // The source port stays 0, so the system picks a free one and many clients can share an
        // address.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            throw std::runtime_error("cannot bind to " + fromAddress);
        }
    }
    // Only so that a broken server fails the test instead of hanging it.
    timeval timeout{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
}

TestClient::~TestClient() {
    if (fd_ >= 0) ::close(fd_);
}

void TestClient::send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message) {
    sendRaw(encodeFrame(main, sub, message.SerializeAsString()));
}

void TestClient::sendEmpty(std::uint16_t main, std::uint16_t sub) {
    sendRaw(encodeFrame(main, sub, {}));
}

void TestClient::sendRaw(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL turns
        // a closed peer into an error instead of a SIGPIPE that would end the test process.
        const auto n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the server may already have closed us; the test reads that
        done += static_cast<std::size_t>(n);
    }
}

std::optional<Frame> TestClient::next() {
    for (;;) {
        // One recv can bring several frames, so buffered ones are handed out before blocking
        // again.
        if (auto frame = reader_.next()) return frame;
        char buffer[16 * 1024];
        const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        reader_.append(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

std::optional<Frame> TestClient::expectFrame(std::uint16_t main, std::uint16_t sub) {
    while (auto frame = next()) {
        if (frame->main == main && frame->sub == sub) return frame;
        // A skipped frame is not offered again: if (0, 4) arrives before (0, 5), expecting (0, 5)
        // first leaves a later expectFrame(0, 4) waiting for another one.
        skipped_.push_back(std::move(*frame));
    }
    ADD_FAILURE() << "connection ended before (" << main << ", " << sub << ")";
    return std::nullopt;
}

bool TestClient::closedByServer() {
    for (;;) {
        char buffer[16 * 1024];
        const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return true;
        // A reset counts as closed, while the receive timeout gives another errno and so false.
        if (n < 0) return errno == ECONNRESET;
    }
}

// Looks only at frames expectFrame has already passed over; it reads nothing from the socket.
bool TestClient::skippedPair(std::uint16_t main, std::uint16_t sub) const {
    for (const auto& frame : skipped_) {
        if (frame.main == main && frame.sub == sub) return true;
    }
    return false;
}

}  // namespace servers::test
