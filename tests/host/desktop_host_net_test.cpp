// The desktop host's two connections against loopback peers: framing both ways, routing, the ready
// message, and what broken streams, drops and requested closes report.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "LoopbackPeer.h"
#include "RecordingClient.h"
#include "engine/base/Log.h"
#include "host/Connection.h"
#include "host/DesktopHost.h"
#include "host/Frame.h"
#include "support/CaseNames.h"

using host::DesktopHost;
using host::encodeFrame;
using hosttest::LoopbackPeer;
using hosttest::RecordingClient;

namespace {

// Handed to the host as its limit on a frame body. The tests use both sides of the edge: a body of
// 1024 bytes is delivered, while a header announcing 1025 ends the connection.
constexpr std::size_t kMaxBody = 1024;

// Builds a real header for an empty frame, then overwrites its first four bytes, so the header
// promises a body that is never sent. The host has to judge the stream by the announced length
// alone.
std::string lengthOnlyHeader(std::uint32_t length) {
    std::string header = encodeFrame(1, 1, "");
    // The length goes in with its highest byte first: 1025 is 0x00000401, so shifts of 24, 16, 8
    // and 0 leave the bytes 00 00 04 01.
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
    return header;
}

// Holds one host wired to two peers, one in each server role, and a client that records what it is
// told. Nothing here runs in the background for the test: bytes move when pump() or settle()
// polls, so every wait has to go through one of them.
class DesktopHostNet : public ::testing::Test {
protected:
    // The peers are members and so exist before this runs, which is why their ports can be read
    // here. The client is attached before any connection opens, so it sees the first ready message
    // too.
    void SetUp() override {
        host::HostConfig config;
        config.logonServer = {"127.0.0.1", logon.port()};
        config.gameServer = {"127.0.0.1", game.port()};
        config.maxFrameBody = kMaxBody;
        config.partialFrameTimeoutMs = 500;  // long enough for a loaded machine between two reads
        config.packageRoots = {};
        host = std::make_unique<DesktopHost>(config);
        host->attach(client);
    }

    // Polls the host and both peers until done() holds; a generous bound turns a hang into a failure.
    bool pump(const std::function<bool()>& done) {
        // The condition is tested before any polling, so one that already holds returns true at
        // once. The steady clock keeps the 20 second limit unaffected by changes to the system
        // time.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            host->poll();
            logon.poll();
            game.poll();
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Lets in-flight bytes arrive where nothing is expected to happen.
    void settle() {
        // Fifty rounds with a 200 microsecond sleep give at least 10 ms of polling. Use it before
        // asserting that something did not happen, since pump() can wait only for things that do.
        for (int i = 0; i < 50; ++i) {
            host->poll();
            logon.poll();
            game.poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Counts ready messages and accepted links before connecting and waits for one more of each,
    // so a test can call it again after a loss. The empty address selects the configured logon
    // server. It must return void because ASSERT_TRUE leaves the function without a value.
    void connectLogon() {
        std::size_t ready = client.count(host::kReadyMainCmd, host::kReadySubCmd);
        std::size_t links = logon.accepted();
        host->connectProxyServer("", 5);
        ASSERT_TRUE(pump([&] {
            return client.count(host::kReadyMainCmd, host::kReadySubCmd) == ready + 1 &&
                   logon.accepted() == links + 1;
        }));
    }

    // Members are destroyed in reverse order, so the host declared last goes first, while the
    // client attached to it and both peers still exist. Keep it last.
    LoopbackPeer logon;
    LoopbackPeer game;
    RecordingClient client;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostNet, ReadyArrivesOncePerConnectionAndAReconnectClosesTheOldOneSilently) {
    connectLogon();
    settle();
    EXPECT_EQ(client.count(1000, 2), 1u);
    EXPECT_EQ(client.messages[0].length, 0u);

    // The first connection is still open here, and the address is spelled out instead of left
    // empty. The peer numbers its links from 0 in order of acceptance, so closedByHost(0) is about
    // the old one.
    host->connectProxyServer("127.0.0.1:" + std::to_string(logon.port()), 5);
    ASSERT_TRUE(pump([&] { return client.count(1000, 2) == 2 && logon.closedByHost(0); }));
    EXPECT_EQ(logon.accepted(), 2u);
    EXPECT_TRUE(client.events.empty());
}

// What a headless run waits on before its clock moves on.
TEST_F(DesktopHostNet, AwaitsAnAnswerWhileConnectingAndAfterASendUntilAFrameComesOrTheConnectionGoes) {
    EXPECT_FALSE(host->awaitsAnswer());
    host->connectProxyServer("", 5);
    EXPECT_TRUE(host->awaitsAnswer()) << "connecting";
    ASSERT_TRUE(pump([&] { return client.count(host::kReadyMainCmd, host::kReadySubCmd) == 1; }));
    EXPECT_FALSE(host->awaitsAnswer());

    // Two sends make two answers owed. The counter of sent frames already reads 2 with no poll in
    // between, so a frame counts when it is handed over, not when its bytes leave.
    host->hostSendMessage(1, 3, "ask", std::nullopt);
    host->hostSendMessage(1, 4, "ask again", std::nullopt);
    EXPECT_TRUE(host->awaitsAnswer());
    EXPECT_EQ(host->framesSent(), 2u);
    logon.send(0, encodeFrame(1, 3, "answer"));
    ASSERT_TRUE(pump([&] { return client.count(1, 3) == 1; }));
    EXPECT_TRUE(host->awaitsAnswer()) << "one of two answers came";
    // One answer is still owed when two frames arrive together. The first brings the debt to zero
    // and the second must leave it there; at minus one, the next send would look already answered.
    // Waiting for the later frame, 9, means both have been handled.
    logon.send(0, encodeFrame(1, 4, "answer") + encodeFrame(1, 9, "push"));
    ASSERT_TRUE(pump([&] { return client.count(1, 9) == 1; }));
    EXPECT_FALSE(host->awaitsAnswer()) << "a push beyond the answers owes nothing later";
    host->hostSendMessage(1, 6, "", std::nullopt);
    EXPECT_TRUE(host->awaitsAnswer()) << "an extra frame received is not credit for the next send";
    host->forgiveOwed();
    EXPECT_FALSE(host->awaitsAnswer()) << "forgiven";

    host->hostSendMessage(1, 5, "", std::nullopt);
    EXPECT_TRUE(host->awaitsAnswer());
    logon.close(0);
    ASSERT_TRUE(pump([&] { return client.eventCount(host::kProxyServerDisconnect) == 1; }));
    EXPECT_FALSE(host->awaitsAnswer());
    // Commands 3, 4, 6 and 5 make four. Forgiving the debt or losing the connection clears what is
    // owed but does not lower this total.
    EXPECT_EQ(host->framesSent(), 4u);
}

// The hall's entry: three requests, two to the logon server and one to the game server. Each connection
// pays only its own, and losing one forgives only what it owed.
TEST_F(DesktopHostNet, EachConnectionOwesItsOwnAnswersUntilEachIsPaidOrItGoes) {
    connectLogon();
    // Main commands 100 and 1 travel to the logon server, while 150 goes to the game server and
    // opens that connection by itself. The debts are now two and one.
    host->hostSendMessage(100, 0, "", std::nullopt);
    host->hostSendMessage(1, 0, "", std::nullopt);
    host->hostSendMessage(150, 1, "", std::nullopt);
    ASSERT_TRUE(pump([&] { return game.accepted() == 1 && host->gameConnected(); }));
    EXPECT_TRUE(host->awaitsAnswer());

    logon.send(0, encodeFrame(100, 0, "first reply"));
    ASSERT_TRUE(pump([&] { return client.count(100, 0) == 1; }));
    EXPECT_TRUE(host->awaitsAnswer()) << "one reply of three";

    // The game server sends two frames against a debt of one. With a single shared counter, the
    // extra frame would cancel the last logon answer, and the next expectation would find nothing
    // owed.
    game.send(0, encodeFrame(150, 1, "game reply") + encodeFrame(150, 2, "game push"));
    ASSERT_TRUE(pump([&] { return client.count(150, 2) == 1; }));
    EXPECT_TRUE(host->awaitsAnswer()) << "the game server's frames do not pay the logon's debt";

    game.close(0);
    ASSERT_TRUE(pump([&] { return client.eventCount(host::kGameServerDisconnect) == 1; }));
    EXPECT_TRUE(host->awaitsAnswer()) << "losing the game connection forgives only its own";

    logon.send(0, encodeFrame(1, 0, "late reply"));
    ASSERT_TRUE(pump([&] { return client.count(1, 0) == 1; }));
    EXPECT_FALSE(host->awaitsAnswer());
}

TEST_F(DesktopHostNet, AnAddressThatIsNotHostAndPortFallsBackToTheConfiguredServer) {
    // The scheme makes the text unusable as an address. The host connects to the configured logon
    // server instead of failing, which the peer sees as one accepted link.
    host->connectProxyServer("http://elsewhere.example:80", 5);
    ASSERT_TRUE(pump([&] { return client.count(1000, 2) == 1; }));
    EXPECT_EQ(logon.accepted(), 1u);
}

TEST_F(DesktopHostNet, FramesSurviveSplitAndJoinedReadsBothWays) {
    connectLogon();
    const std::string first = encodeFrame(0, 1, "first");
    // Both sides are polled after each byte, so the host has to keep an incomplete header, and
    // later an incomplete body, from one read to the next.
    for (char byte : first) {  // one byte per read
        logon.send(0, std::string(1, byte));
        logon.poll();
        host->poll();
    }
    logon.send(0, encodeFrame(1, 0, "") + encodeFrame(2, 4, std::string(kMaxBody, 'x')));  // joined
    // The four messages are the ready message at index 0, the dripped frame, the empty one and the
    // one with the largest permitted body.
    ASSERT_TRUE(pump([&] { return client.messages.size() == 4; }));
    EXPECT_EQ(client.messages[1].data, "first");
    EXPECT_EQ(client.messages[1].length, 5u);
    EXPECT_EQ(client.messages[2].mainCmd, 1);
    EXPECT_EQ(client.messages[2].data, "");
    EXPECT_EQ(client.messages[3].data.size(), kMaxBody);

    // One send states its length and the other gives none. Comparing the whole received text, not
    // just its size, also checks the order and that no stray bytes lie between the frames.
    host->hostSendMessage(0, 2, "abc", 3);
    host->hostSendMessage(1, 6, "", std::nullopt);  // an empty body with no length
    const std::string expected = encodeFrame(0, 2, "abc") + encodeFrame(1, 6, "");
    ASSERT_TRUE(pump([&] { return logon.received(0).size() >= expected.size(); }));
    EXPECT_EQ(logon.received(0), expected);
}

TEST_F(DesktopHostNet, GameCommandsOpenTheGameConnectionAndWaitForIt) {
    connectLogon();
    // No game connection exists yet and none is asked for. The first send opens it, and both game
    // frames must be held and then written in the order they were given, while the logon frame
    // goes out on its own connection.
    host->hostSendMessage(151, 0, "login", std::nullopt);
    host->hostSendMessage(150, 1, "bet", std::nullopt);
    host->hostSendMessage(1, 0, "", std::nullopt);
    const std::string toGame = encodeFrame(151, 0, "login") + encodeFrame(150, 1, "bet");
    ASSERT_TRUE(pump([&] {
        return game.accepted() == 1 && game.received(0).size() >= toGame.size() && !logon.received(0).empty();
    }));
    EXPECT_EQ(game.received(0), toGame);
    EXPECT_EQ(logon.received(0), encodeFrame(1, 0, ""));
    EXPECT_EQ(client.eventCount(host::kGameLogin), 1u);

    game.send(0, encodeFrame(151, 0, "welcome"));
    ASSERT_TRUE(pump([&] { return client.count(151, 0) == 1; }));
    EXPECT_EQ(client.messages.back().conn, host::kGameConnection);
    EXPECT_EQ(client.messages.back().data, "welcome");
}

TEST_F(DesktopHostNet, AFrameDrippedOneByteAtATimeIsCutAtItsDeadline) {
    connectLogon();
    // Each byte comes well inside the frame's deadline (500 ms), the whole frame far outside it: only a
    // deadline for the whole frame ends it.
    const std::string frame = encodeFrame(4, 1, std::string(300, 'd'));
    std::size_t sent = 0;
    // Each byte is followed by ten rounds of at least 1 ms, so more than 300 bytes need over 3
    // seconds against a 500 ms deadline. A timer restarted by each byte would let the frame
    // finish. The loop stops as soon as the loss is reported.
    while (sent < frame.size() && client.eventCount(host::kProxyServerDisconnect) == 0) {
        logon.send(0, frame.substr(sent++, 1));
        for (int i = 0; i < 10; ++i) {
            logon.poll();
            host->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(pump([&] { return client.eventCount(host::kProxyServerDisconnect) == 1; }));
    EXPECT_LT(sent, frame.size()) << "the peer got to send the whole frame";
    EXPECT_EQ(client.count(4, 1), 0u);
    ASSERT_TRUE(pump([&] { return logon.closedByHost(0); }));
    connectLogon();  // and the host still works
}

// Uses a Connection directly, without a DesktopHost, because the keep-alive state is asked of the
// connection itself. Only the ready handler is filled in, as the peer sends nothing and stays
// open.
TEST(HostConnection, OpenSocketsProbeASilentPeerWithKeepAlive) {
    LoopbackPeer peer;
    asio::io_context io;
    bool ready = false;
    auto connection = host::Connection::create(io, "probe", {}, {[&] { ready = true; }, nullptr, nullptr});
    connection->open({"127.0.0.1", peer.port()}, std::chrono::seconds(5));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready && std::chrono::steady_clock::now() < giveUp) {
        // An io_context that runs out of work stops, and poll() then returns at once without
        // running anything. Restarting it each round lets handlers queued later still run.
        io.restart();
        io.poll();
        peer.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ready);
    EXPECT_TRUE(connection->keepAliveActive());
    connection->close();
}

// One way for a logon stream to go wrong. The suite below turns each value into its own test, with
// a fresh fixture.
struct BrokenStream {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    // A std::string, as the bytes may include zeros. A literal with zeros inside needs its size
    // stated, as HugeLength does with 8, or it would end at the first one.
    std::string bytes;
    bool peerCloses;           // the peer hangs up after the bytes
    std::size_t framesBefore;  // good frames ahead of the fault, still delivered
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of a dump
// of the struct's raw memory.
void PrintTo(const BrokenStream& c, std::ostream* os) {
    *os << c.name;
}

class DesktopHostBrokenStream : public DesktopHostNet, public ::testing::WithParamInterface<BrokenStream> {};

TEST_P(DesktopHostBrokenStream, ClosesTheLogonConnectionAndReportsItOnce) {
    const BrokenStream& c = GetParam();
    connectLogon();
    logon.send(0, c.bytes);
    if (c.peerCloses) logon.close(0);
    ASSERT_TRUE(pump([&] { return client.eventCount(host::kProxyServerDisconnect) == 1; }));
    // A peer that hung up has already ended the link, so the host's own close is checked only
    // where the peer stays connected.
    if (!c.peerCloses) {
        ASSERT_TRUE(pump([&] { return logon.closedByHost(0); })) << "the host hangs up on a broken stream";
    }
    settle();
    EXPECT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0].kind, host::kLogonConnection);
    // The added 1 is the ready message from connectLogon(). Good frames ahead of the fault must
    // still arrive, and nothing from the broken part may.
    EXPECT_EQ(client.messages.size(), 1 + c.framesBefore);

    connectLogon();  // and the host still works
}

// The garbage case fails on its length: its first four bytes, 7f 20 67 61, read as more than two
// billion. TruncatedAndLeftHanging has an acceptable length but no further bytes, so the
// partial-frame deadline ends it. PeerHangsUp shows that a close between frames counts as a loss
// too.
INSTANTIATE_TEST_SUITE_P(
    Streams, DesktopHostBrokenStream,
    ::testing::Values(
        BrokenStream{"Oversize", lengthOnlyHeader(kMaxBody + 1), false, 0},
        BrokenStream{"HugeLength", std::string("\xff\xff\xff\xff\x00\x01\x00\x02", 8), false, 0},
        BrokenStream{"GoodFramesThenGarbage",
                     encodeFrame(3, 1, "ok") + encodeFrame(3, 2, "") + "\x7f garbage \x01\x02", false, 2},
        BrokenStream{"TruncatedAndLeftHanging", encodeFrame(3, 1, "whole body").substr(0, 12), false, 0},
        BrokenStream{"TruncatedThenHungUp", encodeFrame(3, 1, "whole body").substr(0, 12), true, 0},
        BrokenStream{"PeerHangsUp", "", true, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopHostNet, BrokenGameStreamReportsGameLossAndTheNextSendReconnects) {
    host->hostSendMessage(151, 0, "", std::nullopt);
    ASSERT_TRUE(pump([&] { return game.accepted() == 1 && !game.received(0).empty(); }));
    game.send(0, lengthOnlyHeader(kMaxBody + 1));
    ASSERT_TRUE(pump([&] { return client.eventCount(host::kGameServerDisconnect) == 1; }));
    EXPECT_EQ(client.events.back().kind, host::kGameConnection);

    host->hostSendMessage(151, 0, "again", std::nullopt);
    // Link 1 is the second one accepted. It must carry the new frame alone, so nothing sent on the
    // lost connection is repeated.
    ASSERT_TRUE(pump([&] { return game.accepted() == 2 && !game.received(1).empty(); }));
    EXPECT_EQ(game.received(1), encodeFrame(151, 0, "again"));
}

TEST_F(DesktopHostNet, RequestedCloseReportsNothingAndLaterSendsAreDropped) {
    connectLogon();
    host->disconnectProxyServer();
    ASSERT_TRUE(pump([&] { return logon.closedByHost(0); }));
    logon.close(0);
    // Unlike a game command, a logon command does not open its connection. After a requested close
    // it is dropped, and the peer's own hang-up just before adds no loss event.
    host->hostSendMessage(1, 0, "", std::nullopt);
    settle();
    EXPECT_TRUE(client.events.empty());
    EXPECT_TRUE(logon.received(0).empty());
    EXPECT_FALSE(host->logonConnected());
}

TEST_F(DesktopHostNet, RefusedConnectIsReportedAsALoss) {
    // The inner block ends the peer's life before the connect, leaving a port number with no
    // listener behind it. A connect that never succeeded gives the same event as a dropped link,
    // and no ready message.
    std::uint16_t deadPort = 0;
    {
        LoopbackPeer gone;
        deadPort = gone.port();
    }
    host->connectProxyServer("127.0.0.1:" + std::to_string(deadPort), 5);
    ASSERT_TRUE(pump([&] { return client.eventCount(host::kProxyServerDisconnect) == 1; }));
    EXPECT_EQ(client.count(1000, 2), 0u);
}

TEST_F(DesktopHostNet, AClientErrorInOneMessageDoesNotStopTheNext) {
    connectLogon();
    engine::LogCapture log;
    // Set after the connection is ready, so it sees just the two frames below. They are sent
    // together, and the exception from the first must be logged without costing the second frame
    // or the connection.
    client.onMessage = [](const hosttest::Received& m) {
        if (m.subCmd == 1) throw std::runtime_error("handler fault");
    };
    logon.send(0, encodeFrame(5, 1, "") + encodeFrame(5, 2, ""));
    ASSERT_TRUE(pump([&] { return client.count(5, 2) == 1; }));
    EXPECT_TRUE(log.contains("recvNetMessage failed: handler fault"));
    EXPECT_TRUE(client.events.empty());
    EXPECT_TRUE(host->logonConnected());
}

}  // namespace
