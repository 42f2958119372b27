// The bull table on the game port: after the game login of a bull room the snapshot follows, the
// rounds follow the servers' clock when the suite is ticked, bets change the account's coins and a
// bet on no area closes the connection.
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "brnn_message.pb.h"

namespace servers::test {
namespace {

namespace pb = brnn::message;

// Plays a bull room over real connections, starting each test from a guest who has logged in on
// the logon port and then entered the room on the game port. The tests move time on through
// pass(), which steps the servers' clock and ticks the suite, and then read the frames that fell
// due. Both connections stay open, so a bet placed on the game port can be checked against the
// account and its tasks on the logon port. Requests the table does not accept are recognised by
// the closed connection.
constexpr const char* kDevice = "bull-device";

class BullTableTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        logon_ = connectLogon();
        player_ = guestLogin(*logon_, kDevice);
        game_ = connectGame();
        common::message::LoginByUserIDRequest body;
        // The game port takes the lottery number from the logon reply as its password, so the
        // guest login has to come first.
        body.set_password(std::to_string(player_.lottery()));
        body.set_userid(player_.userid());
        body.set_kindid(1);
        body.set_serverid(101);
        body.set_machineid(kDevice);
        game_->send(151, 0, body);
        // A refused entry is a fatal failure, and googletest then skips the test body.
        ASSERT_EQ(game_->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode(), 0);
    }
    // Moves the servers' clock on a second at a time, letting the table run what fell due.
    void pass(int seconds) {
        // A tick follows each second, so a change due midway runs before the clock moves past it:
        // pass(11) is eleven ticks, not one jump.
        for (int i = 0; i < seconds; ++i) {
            advanceClock(std::chrono::seconds(1));
            suite_->tick();
        }
    }

    std::unique_ptr<TestClient> logon_;
    common::message::ReplyPlayerDetailInfo player_;
    std::unique_ptr<TestClient> game_;
};

TEST_F(BullTableTest, TheLoginIsFollowedByTheSnapshotAndTheRounds) {
    const auto free = game_->expect<pb::ServerScenceMessageFree>(150, 151);
    EXPECT_EQ(free.selfinfo().userid(), player_.userid());
    EXPECT_EQ(free.selfinfo().score(), player_.score());
    EXPECT_EQ(free.honoredinfo_size(), 3) << "bots sit on three seats";
    EXPECT_GT(free.currentplayercount(), 1);

    // The waits add up: (150, 100) is due by second 11, (150, 101) by 12, (150, 103) by 27, the
    // settlement by 35 and (150, 105) by 41.
    pass(11);
    const auto start = game_->expect<pb::ServerMessageGameStart>(150, 100);
    EXPECT_EQ(start.score(), player_.score());
    pass(1);
    ASSERT_TRUE(game_->expectFrame(150, 101));

    pb::ClientMessageRequestAddBet bet;
    bet.set_betarea("3");
    bet.set_singlescore(1000);
    game_->send(150, 1, bet);
    const auto reply = game_->expect<pb::ServerMessageReplyAddBet>(150, 1);
    EXPECT_EQ(reply.errorcode(), 0);
    EXPECT_EQ(reply.betarea(), 3);

    // The account holds the stake: the hall's own query shows it gone.
    logon_->sendEmpty(1, 0);
    EXPECT_EQ(logon_->expect<logon::message::ReplyUserInfo>(1, 0).score(), player_.score() - 1000);

    pass(15);
    ASSERT_TRUE(game_->expectFrame(150, 103));
    pass(8);
    const auto result = game_->expect<pb::ServerMessageSettlementResult>(150, 104);
    ASSERT_EQ(result.playerwinlostscore_size(), 5);
    // Index 4 is the player's own result, counted from the score before the bet: an entry of -1000
    // would mean the starting score less 1000.
    EXPECT_EQ(result.score(), player_.score() + result.playerwinlostscore(4));
    pass(6);
    ASSERT_TRUE(game_->expectFrame(150, 105));
}

TEST_F(BullTableTest, ASettledRoundWithABetCountsForTheBullTask) {
    pass(12);
    pb::ClientMessageRequestAddBet bet;
    bet.set_betarea("1");
    bet.set_singlescore(100);
    game_->send(150, 1, bet);
    ASSERT_EQ(game_->expect<pb::ServerMessageReplyAddBet>(150, 1).errorcode(), 0);
    // 12 + 23 = 35 seconds, the point at which the test above reads its settlement.
    pass(23);
    ASSERT_TRUE(game_->expectFrame(150, 104));

    common::message::RequestTaskInfo query;
    query.set_type(1);
    logon_->send(3, 0, query);
    const auto tasks = logon_->expect<common::message::ReplyTaskInfo>(3, 0);
    bool found = false;
    for (const auto& info : tasks.info()) {
        // Task 2 is the one the bull round counts for. The found flag keeps a reply without that
        // task from passing unnoticed.
        if (info.taskid() != 2) continue;
        found = true;
        EXPECT_EQ(info.cnum(), 1);
    }
    EXPECT_TRUE(found);
}

TEST_F(BullTableTest, ABetOnNoAreaClosesTheConnection) {
    // Waiting for the snapshot means the bet goes out after the table has taken the player in.
    game_->expectFrame(150, 151);
    pb::ClientMessageRequestAddBet bet;
    bet.set_betarea("7");
    bet.set_singlescore(100);
    game_->send(150, 1, bet);
    EXPECT_TRUE(game_->closedByServer());
}

TEST_F(BullTableTest, TheLogoutTakesThePlayerOffTheTable) {
    game_->expectFrame(150, 151);
    game_->sendEmpty(150, 8);
    const auto before = game_->expect<pb::ServerMessageAllPlayerInfo>(150, 8);
    bool listed = false;
    for (const auto& p : before.playersinfo())
        listed = listed || p.userid() == player_.userid();
    EXPECT_TRUE(listed);
    // The same empty (150, 8) request is sent before and after this logout: first it brings the
    // player list, then it costs the connection.
    game_->sendEmpty(151, 1);
    ASSERT_TRUE(game_->expectFrame(151, 1));
    game_->sendEmpty(150, 8);
    EXPECT_TRUE(game_->closedByServer()) << "no bull request without a game login";
}

}  // namespace
}  // namespace servers::test
