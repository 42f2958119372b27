/*
 * Plays game clients against the running servers to check who may enter a room and where messages
 * go afterwards. Each test starts with a guest logged in on a logon connection; its user id and
 * ticket then go into a login on pair 151,0 of a separate game connection, and the error code of
 * the reply is the verdict. The logon connection has to stay open, since the session ends with it.
 * A small echo game serves one kind of room, so a test can tell from the frames that come back
 * whether a message reached the table.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "servers/Router.h"
#include "support/CaseNames.h"

namespace servers::test {
namespace {

using common::message::LoginByUserIDRequest;
using common::message::ReplyPlayerDetailInfo;

constexpr int kBull = 1;     // brnn rooms 101-104: from 1000, 100000, 1000000, 10000000 coins
constexpr int kHoldem = 2;   // texas rooms 201-204
constexpr int kFishing = 3;  // by room 301 admits fewer than 100000 coins
constexpr const char* kDevice = "game-device";

// Stands in for a game: greets on entry and echoes its own messages.
class EchoTable : public GameTable {
public:
    // The greeting holds user id and room, as in "<userId>@102", so a test can prove which room
    // seated the player.
    void playerEntered(const GamePlayer& player) override {
        player.send(150, 100, std::to_string(player.userId) + "@" + std::to_string(player.room->serverId));
    }
    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override {
        // Sub 99 is the way for a test to make the game itself refuse a message; the client then
        // sees its connection closed.
        if (sub == 99) throw BadRequest("refused by the game");
        player.send(main, sub, body);
    }
    // A fixed frame that a test can wait for to know that the table was told about the coins.
    void coinsChanged(const GamePlayer& player) override { player.send(150, 206, "coins"); }
};

class GameLoginTest : public ServerFixture {
protected:
    // Only kBull gets a table. Rooms of the other kinds still answer logins, which the test for
    // unserved rooms relies on.
    void prepare(ServerSuite& suite) override {
        suite.registerGame(kBull, [](GameServices&) { return std::make_shared<EchoTable>(); });
    }
    void SetUp() override {
        ServerFixture::SetUp();
        logon_ = connectLogon();
        player_ = guestLogin(*logon_, kDevice);
    }

    // Builds a request that room 101 admits as it stands; tests then spoil or replace single
    // fields, so a refusal points at that field.
    LoginByUserIDRequest loginBody(int kind, int server) const {
        LoginByUserIDRequest body;
        body.set_clientip("");
        body.set_password(ticket());
        body.set_userid(player_.userid());
        body.set_kindid(kind);
        body.set_serverid(server);
        body.set_machineid(kDevice);
        return body;
    }
    // The session's ticket, which the logon records carry in Lottery.
    std::string ticket() const { return std::to_string(player_.lottery()); }
    // Returns once the reply is read, so the verdict is settled before the next step. It may be
    // called again on the same connection, because a refused login leaves it open.
    ReplyPlayerDetailInfo enter(TestClient& game, const LoginByUserIDRequest& body) {
        game.send(151, 0, body);
        return game.expect<ReplyPlayerDetailInfo>(151, 0);
    }

    // Held for the whole test: closing this connection would end the player's session and kill its
    // ticket.
    std::unique_ptr<TestClient> logon_;
    // A snapshot from the first logon. After another logon from the same device its ticket is
    // stale, and tests must take the new one from the later reply.
    ReplyPlayerDetailInfo player_;
};

struct EntryCase {
    const char* name;
    int kind;
    int server;
    const char* password;  // nullptr: the session's ticket
    const char* machine;
    // Negative leaves the verdict to the room's own checks; zero or more is the error code forced
    // on pair 151,0.
    int forced;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class GameEntry : public GameLoginTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(GameEntry, AnswersWithTheRoomsVerdict) {
    const auto& c = GetParam();
    if (c.forced >= 0) suite_->forceResult(151, 0, c.forced);
    auto body = loginBody(c.kind, c.server);
    if (c.password) body.set_password(c.password);
    body.set_machineid(c.machine);
    auto game = connectGame();
    const auto reply = enter(*game, body);
    EXPECT_EQ(reply.errorcode(), c.expected);
    // A refused reply must not carry the player's id, so 0 is expected there.
    EXPECT_EQ(reply.userid(), c.expected == 0 ? player_.userid() : 0);
    if (c.expected == 0) {
        EXPECT_EQ(reply.score(), player_.score());
    }
}

// The guest has 100000 coins. Room 103 wants 1000000, hence 3; room 301 admits fewer than 100000,
// so exactly that amount is already too much, hence 4. The switch cases send an otherwise
// admissible request, so codes 5 to 8 can come only from the forced result. The names become part
// of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameEntry,
    ::testing::Values(EntryCase{"Admitted", kBull, 101, nullptr, kDevice, -1, 0},
                      EntryCase{"WrongTicket", kBull, 101, "000000", kDevice, -1, 1},
                      EntryCase{"DefaultPasswordProvesNothing", kBull, 101, kDefaultPassword, kDevice, -1, 1},
                      EntryCase{"OtherDevice", kBull, 101, nullptr, "elsewhere", -1, 9},
                      EntryCase{"TooFewCoins", kBull, 103, nullptr, kDevice, -1, 3},
                      EntryCase{"TooManyCoins", kFishing, 301, nullptr, kDevice, -1, 4},
                      EntryCase{"UnknownRoom", kBull, 999, nullptr, kDevice, -1, 9},
                      EntryCase{"KindAndServerMismatch", kHoldem, 101, nullptr, kDevice, -1, 9},
                      EntryCase{"RoomFullSwitch", kBull, 101, nullptr, kDevice, 5, 5},
                      EntryCase{"VipSwitch", kBull, 101, nullptr, kDevice, 6, 6},
                      EntryCase{"MaintenanceSwitch", kBull, 101, nullptr, kDevice, 7, 7},
                      EntryCase{"NoPhoneSwitch", kBull, 101, nullptr, kDevice, 8, 8}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameLoginTest, OnlyTheLiveSessionsTicketAdmitsThePlayer) {
    // Another player on the same address, knowing the user id, tries with its own ticket.
    auto intruderLogon = connectLogon();
    const auto intruder = guestLogin(*intruderLogon, "intruder");
    // With equal tickets the refusal below would prove nothing.
    ASSERT_NE(intruder.lottery(), player_.lottery());
    auto game = connectGame();
    auto body = loginBody(kBull, 101);
    body.set_password(std::to_string(intruder.lottery()));
    // The device is wrong as well, yet 1 is expected and not the 9 of the OtherDevice case: the
    // ticket's verdict comes first.
    body.set_machineid("intruder");
    EXPECT_EQ(enter(*game, body).errorcode(), 1);

    // Every logon record of the session carries the same ticket; a new session gets a new one.
    logon_->sendEmpty(1, 0);
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserInfo>(1, 0).lottery(), player_.lottery());
    auto again = connectLogon();
    // The same device name brings back the same player, so this logon replaces the session instead
    // of adding a second player.
    const auto next = guestLogin(*again, kDevice);
    EXPECT_NE(next.lottery(), player_.lottery());
    EXPECT_EQ(enter(*game, loginBody(kBull, 101)).errorcode(), 1) << "the old session's ticket is dead";
    body = loginBody(kBull, 101);
    body.set_password(std::to_string(next.lottery()));
    EXPECT_EQ(enter(*game, body).errorcode(), 0);

    // Once the session ends no ticket admits the player, and a user id nobody has admits nobody.
    again.reset();
    auto late = connectGame();
    // The session ends once the servers have seen its logon connection go, a moment after the close.
    int code = enter(*late, body).errorcode();
    // The player still holds the seat taken through game, so early tries answer 2. Up to 100 waits
    // of 20 ms allow about two seconds; any other code ends the loop at once and is judged below.
    for (int wait = 0; wait < 100 && code == 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        code = enter(*late, body).errorcode();
    }
    EXPECT_EQ(code, 9);
    body.set_userid(987654321);
    EXPECT_EQ(enter(*late, body).errorcode(), 9);
}

// A new logon ends the old session everywhere: the old device's game connection is stood up and closed
// at once, and the new device enters without waiting for it.
TEST_F(GameLoginTest, ASecondLogonStandsTheFirstDeviceUp) {
    auto first = connectGame();
    ASSERT_EQ(enter(*first, loginBody(kBull, 101)).errorcode(), 0);
    auto again = connectLogon();
    const auto next = guestLogin(*again, kDevice);
    // The notice may have been passed over while reading other frames, so the skipped ones are
    // looked at before waiting for it.
    EXPECT_TRUE(logon_->skippedPair(99, 0) || logon_->expectFrame(99, 0)) << "the first device is told";
    EXPECT_TRUE(first->closedByServer()) << "the old game connection goes";
    auto body = loginBody(kBull, 102);
    // The ticket has to come from the second logon, as loginBody fills in the one that has just
    // died.
    body.set_password(std::to_string(next.lottery()));
    auto second = connectGame();
    EXPECT_EQ(enter(*second, body).errorcode(), 0);
    EXPECT_EQ(second->next()->body, std::to_string(player_.userid()) + "@102");
}

TEST_F(GameLoginTest, OneSeatPerPlayerUntilLogoutWhichKeepsTheConnection) {
    auto first = connectGame();
    ASSERT_EQ(enter(*first, loginBody(kBull, 101)).errorcode(), 0);
    auto second = connectGame();
    // A different room makes no difference: the seat counts per player, so 102 is refused while
    // 101 is held.
    EXPECT_EQ(enter(*second, loginBody(kBull, 102)).errorcode(), 2);

    first->sendEmpty(151, 1);
    // Waiting for the logout's answer makes sure the seat is free before the second connection
    // tries again.
    const auto logout = first->expectFrame(151, 1);
    ASSERT_TRUE(logout);
    EXPECT_TRUE(logout->body.empty());
    EXPECT_EQ(enter(*second, loginBody(kBull, 102)).errorcode(), 0);
    // The logged-out connection stays usable for the next room.
    second->sendEmpty(151, 1);
    second->expectFrame(151, 1);
    EXPECT_EQ(enter(*first, loginBody(kBull, 101)).errorcode(), 0);
}

TEST_F(GameLoginTest, GameMessagesReachTheGameOfTheRoom) {
    auto game = connectGame();
    ASSERT_EQ(enter(*game, loginBody(kBull, 102)).errorcode(), 0);
    const auto greeting = game->expectFrame(150, 100);
    ASSERT_TRUE(greeting);
    // Room 102 rather than the usual 101 shows that the table is given the room asked for.
    EXPECT_EQ(greeting->body, std::to_string(player_.userid()) + "@102");
    game->sendRaw(encodeFrame(150, 7, "bet"));
    const auto echo = game->expectFrame(150, 7);
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->body, "bet");
    game->sendRaw(encodeFrame(151, 4, "ready"));  // common pairs the login service leaves to the game
    const auto ready = game->expectFrame(151, 4);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->body, "ready");
    // The echo table throws on sub 99, and that ends the connection instead of sending an answer.
    game->sendRaw(encodeFrame(150, 99, ""));
    EXPECT_TRUE(game->closedByServer());
}

TEST_F(GameLoginTest, GameMessagesOutsideAServedRoomCloseTheConnection) {
    auto beforeLogin = connectGame();
    beforeLogin->sendRaw(encodeFrame(150, 7, "bet"));
    EXPECT_TRUE(beforeLogin->closedByServer());

    auto unserved = connectGame();
    // A fishing room: no table of its own at the stand-in.
    ASSERT_EQ(enter(*unserved, loginBody(kFishing, 302)).errorcode(), 0);
    unserved->sendRaw(encodeFrame(150, 7, "bet"));
    EXPECT_TRUE(unserved->closedByServer());
}

TEST_F(GameLoginTest, TableReliefNeedsAGameLogin) {
    auto game = connectGame();
    ASSERT_EQ(enter(*game, loginBody(kBull, 101)).errorcode(), 0);
    game->sendEmpty(151, 16);
    // Asking for the relief state works at any wealth and shows 3 grants left; only the claim on
    // 151,17 is turned down.
    EXPECT_EQ(game->expect<common::message::ReplyCharityInfo>(151, 16).leftcounts(), 3);
    game->sendEmpty(151, 17);
    EXPECT_EQ(game->expect<common::message::ReplyGetCharity>(151, 17).errorcode(),
              2);  // 100000 coins is rich

    auto stranger = connectGame();
    stranger->sendEmpty(151, 16);
    EXPECT_TRUE(stranger->closedByServer());
}

TEST_F(GameLoginTest, AGrantedReliefTellsThePlayersTable) {
    auto game = connectGame();
    ASSERT_EQ(enter(*game, loginBody(kBull, 101)).errorcode(), 0);
    // With 100000 coins the claim would answer 2, so success is forced to reach the step that
    // informs the table.
    suite_->forceResult(151, 17, 0);
    game->sendEmpty(151, 17);
    EXPECT_EQ(game->expect<common::message::ReplyGetCharity>(151, 17).errorcode(), 0);
    // This frame is sent by EchoTable::coinsChanged, so its arrival proves the call reached the
    // table where the player sits.
    const auto told = game->expectFrame(150, 206);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->body, "coins");
}

}  // namespace
}  // namespace servers::test
