/*
 * Checks what a logged-in player can ask for: records, room lists, daily rewards, tasks, profile
 * changes and rankings. Setup logs one guest in and keeps both the connection and the login
 * record, and the tests compare later answers with that record. Rewards are checked twice, in the
 * reply and in a freshly fetched score. Days pass by moving the servers' clock, and the relief
 * tests also restart the servers to edit the stored coins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ServerFixture.h"
#include "gate_server_message.pb.h"
#include "servers/Store.h"
#include "support/NickNameCases.h"

namespace servers::test {
namespace {

using namespace std::chrono_literals;

class PlayerServicesTest : public ServerFixture {
protected:
    // The base setup has to run first, because the connection needs servers that are already up.
    void SetUp() override {
        ServerFixture::SetUp();
        client_ = connectLogon();
        player_ = guestLogin(*client_, "services-device");
    }

    // Sends an empty request and waits for the answer under the same main/sub pair, passing over
    // other frames. The reply type must be named by the caller, since nothing in the arguments
    // tells it.
    template <class Reply>
    Reply ask(std::uint16_t main, std::uint16_t sub) {
        client_->sendEmpty(main, sub);
        return client_->expect<Reply>(main, sub);
    }
    template <class Reply, class Request>
    Reply ask(std::uint16_t main, std::uint16_t sub, const Request& request) {
        client_->send(main, sub, request);
        return client_->expect<Reply>(main, sub);
    }
    // Asks the server each time. The score in player_ is the one from login and does not follow
    // later payments.
    std::int64_t score() { return ask<logon::message::ReplyUserInfo>(1, 0).score(); }

    // Held by pointer so that a test can drop the connection, restart the servers and connect
    // again.
    std::unique_ptr<TestClient> client_;
    common::message::ReplyPlayerDetailInfo player_;
};

TEST_F(PlayerServicesTest, UserRecordIsTheLoginRecord) {
    const auto record = ask<logon::message::ReplyUserInfo>(1, 0);
    EXPECT_EQ(record.errorcode(), 0);
    EXPECT_EQ(record.userid(), player_.userid());
    EXPECT_EQ(record.nickname(), player_.nickname());
    EXPECT_EQ(record.score(), player_.score());
    EXPECT_EQ(record.faceid(), player_.faceid());
}

// Uses a second connection that never logs in, because the one from the setup already has a user.
TEST_F(PlayerServicesTest, RequestsBeforeALoginCloseTheConnection) {
    auto stranger = connectLogon();
    stranger->sendEmpty(1, 0);
    EXPECT_TRUE(stranger->closedByServer());
}

TEST_F(PlayerServicesTest, GateListsFourRisingLevelsForEachGame) {
    const auto list = ask<gate::message::ReplyGameServerInfo>(100, 0);
    ASSERT_EQ(list.options_size(), 16);
    // Shared by all four games, so a server id may not be repeated within a game or between two
    // games.
    std::set<int> serverIds;
    for (const char* game : {"brnn", "texas", "by", "shz"}) {
        std::vector<gate::message::GameServerOption> rooms;
        for (const auto& room : list.options()) {
            if (room.gamename() == game) rooms.push_back(room);
        }
        ASSERT_EQ(rooms.size(), 4u) << game;
        // Rooms keep the order of the list, so the position gives the level: index 0 must be level
        // 1 and index 3 level 4.
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            EXPECT_EQ(rooms[i].level(), static_cast<int>(i) + 1) << game;
            EXPECT_EQ(rooms[i].gametypeid(), rooms[0].gametypeid()) << game;
            EXPECT_TRUE(serverIds.insert(rooms[i].serverid()).second) << game;
            // A maximum of 0 is accepted without comparison. Any other maximum must lie above the
            // minimum, or no score could fit the room.
            EXPECT_TRUE(rooms[i].maxenterscorelimit() == 0 ||
                        rooms[i].maxenterscorelimit() > rooms[i].minenterscorelimit());
            // The lowest room has no predecessor to compare with.
            if (i == 0) continue;
            EXPECT_GT(rooms[i].basebet(), rooms[i - 1].basebet()) << game;
            EXPECT_GT(rooms[i].minenterscorelimit(), rooms[i - 1].minenterscorelimit()) << game;
        }
    }
}

TEST_F(PlayerServicesTest, SignInPaysEachDayOfTheRunOnceAndRestartsAfterAMissedDay) {
    auto info = ask<logon::message::ReplyUserSignInInfo>(2, 1);
    EXPECT_FALSE(info.issigned());
    EXPECT_EQ(info.counts(), 0);
    ASSERT_EQ(info.score_size(), 7);

    // One sign-in attempt: how far the clock moves first, then the expected reply. A refused
    // attempt reports a count of 0 even though the run itself goes on, as the next row's count of
    // 2 shows.
    struct Day {
        std::chrono::seconds wait;
        int errorCode;
        int counts;
        std::int64_t reward;
    };
    const Day days[] = {{0s, 0, 1, 500},
                        {0s, 1, 0, 0},  // the same day again pays nothing
                        {24h, 0, 2, 800},
                        {24h, 0, 3, 1200},
                        {48h, 0, 1, 500}};  // a missed day starts the run again
    // The running total is compared after each attempt, so a payment on the refused repeat would
    // show at once. The five rows pay 500, 0, 800, 1200 and 500, which makes 3000.
    auto coins = score();
    for (const auto& day : days) {
        advanceClock(day.wait);
        const auto result = ask<logon::message::ReplyUserSignInResult>(2, 2);
        EXPECT_EQ(result.errorcode(), day.errorCode);
        EXPECT_EQ(result.counts(), day.counts);
        EXPECT_EQ(result.score(), day.reward);
        coins += day.reward;
        EXPECT_EQ(score(), coins);
    }
    info = ask<logon::message::ReplyUserSignInInfo>(2, 1);
    EXPECT_TRUE(info.issigned());
    EXPECT_EQ(info.counts(), 1);
}

TEST_F(PlayerServicesTest, ShareRewardComesOncePerDayAndClearsTheRedDot) {
    EXPECT_TRUE(ask<logon::message::ReplyRedDot>(1, 6).share());
    EXPECT_EQ(ask<logon::message::ReplyShareGame>(2, 3).sharescore(), 500);
    EXPECT_FALSE(ask<logon::message::ReplyRedDot>(1, 6).share());
    // A repeated share is not an error: the code stays 0 and only the reward drops to 0. The score
    // check below confirms a single payment of 500.
    const auto again = ask<logon::message::ReplyShareGame>(2, 3);
    EXPECT_EQ(again.errorcode(), 0);
    EXPECT_EQ(again.sharescore(), 0);
    EXPECT_EQ(score(), player_.score() + 500);

    suite_->forceResult(2, 3, 1);
    EXPECT_EQ(ask<logon::message::ReplyShareGame>(2, 3).errorcode(), 1);
    // The switch is still on while the day changes and is cleared with -1 afterwards, so the last
    // share is judged by the server itself and pays for the new day.
    advanceClock(24h);
    suite_->forceResult(2, 3, -1);
    EXPECT_EQ(ask<logon::message::ReplyShareGame>(2, 3).sharescore(), 500);
}

// Positions matter here: sign-in, relief and share are read by index. The amounts match what the
// other tests see paid: 500 for the first day, 1000 for relief and 500 for a share.
TEST_F(PlayerServicesTest, FreeCoinListNamesSignInReliefAndShare) {
    const auto list = ask<logon::message::ReplyFreeScoreInfo>(2, 0);
    ASSERT_EQ(list.info_size(), 3);
    EXPECT_EQ(list.info(0).id(), 1);
    EXPECT_EQ(list.info(0).score(), 500);
    EXPECT_EQ(list.info(1).id(), 2);
    EXPECT_EQ(list.info(1).score(), 1000);
    EXPECT_EQ(list.info(2).id(), 3);
    EXPECT_EQ(list.info(2).score(), 500);
}

class PoorPlayerTest : public PlayerServicesTest {
protected:
    // A new guest starts with no coins, which makes it poor enough for relief from the first
    // claim.
    void configure(ServerConfig& config) override { config.guestStartScore = 0; }
};

TEST_F(PoorPlayerTest, ReliefMoneyIsPaidOnlyToThePoorWhileClaimsAreLeft) {
    EXPECT_EQ(ask<common::message::ReplyCharityInfo>(2, 4).leftcounts(), 3);
    struct Claim {
        int errorCode;
        std::int64_t paid;
        int leftAfter;
    };
    // 0 coins, then 1000 (still poor enough), then 2000.
    for (const auto& claim : {Claim{0, 1000, 2}, Claim{0, 1000, 1}, Claim{2, 0, 1}}) {
        // The third claim is refused with 2 because of the coins, not the count. A refusal uses
        // nothing up, so one claim is still left after it.
        const auto reply = ask<common::message::ReplyGetCharity>(2, 5);
        EXPECT_EQ(reply.errorcode(), claim.errorCode);
        EXPECT_EQ(reply.charityscore(), claim.paid);
        EXPECT_EQ(ask<common::message::ReplyCharityInfo>(2, 4).leftcounts(), claim.leftAfter);
    }
    EXPECT_EQ(score(), 2000);
    // At 2000 coins the server's own answer would be 2, so a 3 can come only from the switch.
    suite_->forceResult(2, 5, 3);
    EXPECT_EQ(ask<common::message::ReplyGetCharity>(2, 5).errorcode(), 3);
}

class ReliefDaysTest : public PoorPlayerTest {
protected:
    // The player's coins set in the data folder while the servers are stopped, then a new login.
    void setCoins(std::int64_t coins) {
        // The connection goes before its servers do. The data folder is then edited with no server
        // running, so the next start reads the changed account.
        client_.reset();
        stopServers();
        {
            Store store(dataDir_);
            store.open();
            const auto found = store.find(player_.userid());
            ASSERT_TRUE(found);
            // The whole account is copied and only the coins are changed, so claims already used
            // today stay on record.
            Account changed = *found;
            changed.score = coins;
            store.save(changed);
            // The store is closed before the servers start again and open the same folder.
            store.close();
        }
        startServers();
        client_ = connectLogon();
        // The same identifier finds the same account, and player_ is refreshed with the new coins.
        player_ = guestLogin(*client_, "services-device");
    }
};

// Relief pays 1000 a time, and 2000 coins are already too many, so the coins are put back to 0
// before each claim. That leaves the daily count as the only limit being tested. Since each reset
// restarts the servers, the count must also survive a restart.
TEST_F(ReliefDaysTest, ANewDayBringsThreeMorePaidClaims) {
    for (int day = 0; day < 2; ++day) {
        SCOPED_TRACE(day == 0 ? "the first day" : "the next day");
        for (int claim = 0; claim < 3; ++claim) {
            setCoins(0);
            const auto reply = ask<common::message::ReplyGetCharity>(2, 5);
            EXPECT_EQ(reply.errorcode(), 0) << "claim " << claim + 1;
            EXPECT_EQ(reply.charityscore(), 1000);
        }
        // With 0 coins the player is poor enough, so the refusal must be 1 for used-up claims and
        // not 2 for too many coins.
        setCoins(0);
        EXPECT_EQ(ask<common::message::ReplyCharityInfo>(2, 4).leftcounts(), 0);
        EXPECT_EQ(ask<common::message::ReplyGetCharity>(2, 5).errorcode(), 1) << "the day's claims are used up";
        advanceClock(24h);
        EXPECT_EQ(ask<common::message::ReplyCharityInfo>(2, 4).leftcounts(), 3);
    }
}

TEST_F(PlayerServicesTest, TaskRewardIsPaidOnlyForAFinishedTask) {
    common::message::RequestTaskInfo query;
    query.set_type(1);
    auto tasks = ask<common::message::ReplyTaskInfo>(3, 0, query);
    ASSERT_GE(tasks.config_size(), 5);
    // There is one progress entry for each configured task, and at least one of those tasks has an
    // open value of 0.
    ASSERT_EQ(tasks.info_size(), tasks.config_size());
    EXPECT_TRUE(std::any_of(tasks.config().begin(), tasks.config().end(),
                            [](const auto& t) { return t.open() == 0; }));
    for (const auto& progress : tasks.info())
        EXPECT_EQ(progress.tnum(), 0);
    // Nothing has been played, so no task is finished and the red dot has no reward to announce.
    EXPECT_FALSE(ask<logon::message::ReplyRedDot>(1, 6).task());

    common::message::RequestTaskReward claim;
    claim.set_type(1);
    claim.set_taskid(tasks.config(0).taskid());
    // The refusal repeats the task id, so the client can tell which claim it belongs to, and it
    // pays nothing.
    const auto refused = ask<common::message::ReplyTaskReward>(3, 1, claim);
    EXPECT_EQ(refused.errorcode(), 1);
    EXPECT_EQ(refused.taskid(), claim.taskid());
    EXPECT_EQ(refused.taskscore(), 0);
    EXPECT_EQ(score(), player_.score());
}

TEST_F(PlayerServicesTest, NicknameChangeChecksTheName) {
    // A second guest supplies a name that is already in use, which is the case answered with 1.
    auto other = connectLogon();
    const auto otherName = guestLogin(*other, "other-device").nickname();
    // The expected codes: 0 accepted, 1 taken, 2 empty, blank or too wide, 3 for a name that reads
    // as customer service, 4 for a character that is not allowed. A space inside a name gives 4,
    // but a name of spaces alone counts as blank and gives 2.
    struct Case {
        std::string name;
        int expected;
    };
    // Widths as the client counts them: a Chinese character 2, a letter or digit 1, at most 12. (Text
    // that is not UTF-8 does not even decode: the connection closes.)
    for (const auto& c : {Case{"", 2},
                          Case{"a b", 4},
                          Case{"名字!", 4},
                          Case{"系统客服", 3},
                          Case{otherName, 1},
                          Case{std::string(40, 'x'), 2},
                          Case{"   ", 2},
                          Case{"\u3000\u3000", 2},                 // full-width spaces only
                          Case{"玩\u3000家", 4},                    // a full-width space inside
                          Case{"玩家\u200d一", 4},                  // zero-width joiner
                          Case{"名\u200b字", 4},                    // zero-width space
                          Case{"abc\u202edef", 4},                  // right-to-left override
                          Case{"\u2066名字\u2069", 4},             // direction isolates
                          Case{"名字\x07", 4},                      // a control character
                          Case{"Пётр", 4},                         // a script names are not written in
                          Case{"\U0001F600玩家", 4},                // emoji
                          Case{"一二三四五六七", 2},                 // width 14
                          Case{"abcdefghijklm", 2},                // width 13
                          Case{"一二三四五六", 0},                   // width 12
                          Case{"abcdefghijkl", 0},
                          Case{"玩家Ab12", 0},
                          Case{"新的名字", 0}}) {
        logon::message::RequestModifyNickName request;
        request.set_nickname(c.name);
        EXPECT_EQ(ask<logon::message::ReplyModifyResult>(1, 1, request).errorcode(), c.expected) << c.name;
    }
    // Accepted names replace one another, so the last row's name must be the one on record.
    EXPECT_EQ(ask<logon::message::ReplyUserInfo>(1, 0).nickname(), "新的名字");
}

// The table the client's popup is tested against too: here, what the server answers for each name.
TEST_F(PlayerServicesTest, NicknameTableSharedWithTheClient) {
    // The rows run on one connection for one player, so a name accepted earlier is the current one
    // when the next is tried.
    for (const auto& c : nicknamecases::cases()) {
        logon::message::RequestModifyNickName request;
        request.set_nickname(c.nick);
        EXPECT_EQ(ask<logon::message::ReplyModifyResult>(1, 1, request).errorcode(), c.server) << c.name;
    }
}

TEST_F(PlayerServicesTest, AvatarMustFitTheGender) {
    struct Case {
        int gender;
        int face;
        int expected;
    };
    // Face 4 goes with gender 1 but face 2 does not, and for gender 2 face 1 is accepted and 5
    // refused. Gender 3 is refused with any of this table's faces. The last row is accepted, so
    // the record below must show 2 and 1.
    for (const auto& c : {Case{1, 4, 0}, Case{1, 2, 2}, Case{2, 5, 2}, Case{3, 1, 2}, Case{2, 1, 0}}) {
        logon::message::RequestModifyUserInfo request;
        request.set_gender(c.gender);
        request.set_faceid(c.face);
        EXPECT_EQ(ask<logon::message::ReplyModifyResult>(1, 3, request).errorcode(), c.expected)
            << c.gender << "/" << c.face;
    }
    const auto record = ask<logon::message::ReplyUserInfo>(1, 0);
    EXPECT_EQ(record.gender(), 2);
    EXPECT_EQ(record.faceid(), 1);
}

TEST_F(PlayerServicesTest, RankListPutsTheRichestFirst) {
    auto other = connectLogon();
    const auto poorer = guestLogin(*other, "other-device");
    ask<logon::message::ReplyUserSignInResult>(2, 2);  // this player is now 500 coins richer
    logon::message::RequestRankListInfo request;
    request.set_rankid(0);
    const auto ranks = ask<logon::message::ReplyRankListInfo>(7, 1, request);
    // Both guests begin with the same coins, so the 500 from signing in decides the order. The
    // size is asserted first because the entries are then read by index.
    ASSERT_EQ(ranks.info_size(), 2);
    EXPECT_EQ(ranks.info(0).userid(), player_.userid());
    EXPECT_EQ(ranks.info(0).score(), player_.score() + 500);
    EXPECT_EQ(ranks.info(1).userid(), poorer.userid());
}

}  // namespace
}  // namespace servers::test
