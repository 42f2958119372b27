#pragma once
// A tiny blocking client that speaks the servers' framing over a real loopback socket.
#include <google/protobuf/message_lite.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "servers/Frame.h"

namespace servers::test {

class TestClient {
public:
    // From another loopback address (127.0.0.2, ...) when one is given, so that limits per address
    // can be met; a small receive buffer makes a client that does not read fill up quickly.
    explicit TestClient(std::uint16_t port, const std::string& fromAddress = "", int receiveBuffer = 0);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    void send(std::uint16_t main, std::uint16_t sub, const google::protobuf::MessageLite& message);
    void sendEmpty(std::uint16_t main, std::uint16_t sub);
    void sendRaw(const std::string& bytes);

    // The next frame, or nothing when the server closed the connection (or nothing came for long).
    std::optional<Frame> next();
    // Reads until a frame of this pair arrives and decodes it; frames of other pairs are kept in
    // skipped(). Fails the test when the connection ends first.
    template <class Message>
    Message expect(std::uint16_t main, std::uint16_t sub) {
        Message message;
        auto frame = expectFrame(main, sub);
        if (frame) {
            EXPECT_TRUE(message.ParseFromString(frame->body)) << "(" << main << ", " << sub << ")";
        }
        return message;
    }
    std::optional<Frame> expectFrame(std::uint16_t main, std::uint16_t sub);
    // True when the server closes the connection; frames before the close are dropped.
    bool closedByServer();
    const std::vector<Frame>& skipped() const { return skipped_; }
    bool skippedPair(std::uint16_t main, std::uint16_t sub) const;

private:
    int fd_ = -1;
    FrameReader reader_{64 * 1024 * 1024};
    std::vector<Frame> skipped_;
};

}  // namespace servers::test
