// Another connection holds the database's write lock, as an operator's shell or a backup might: the
// writes wait for it, and nothing else does. Logins, reads and table requests that write nothing are
// answered meanwhile; a new guest, a bet and a sign-in are answered once their commit is in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServerFixture.h"
#include "brnn_message.pb.h"

namespace servers::test {
namespace {

namespace pb = brnn::message;

// A second connection to the servers' database.
class Database {
public:
    explicit Database(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Database() { sqlite3_close(db_); }
    void exec(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    std::int64_t number(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::int64_t value = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

class SlowCommitTest : public ServerFixture {
protected:
    struct Seated {
        std::unique_ptr<TestClient> logon;
        std::unique_ptr<TestClient> game;
    };
    Seated seatAtTheBullTable(const std::string& device) {
        Seated seated{connectLogon(), connectGame()};
        const auto player = guestLogin(*seated.logon, device);
        common::message::LoginByUserIDRequest body;
        body.set_password(std::to_string(player.lottery()));
        body.set_userid(player.userid());
        body.set_kindid(1);
        body.set_serverid(101);
        body.set_machineid(device);
        seated.game->send(151, 0, body);
        EXPECT_EQ(seated.game->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode(), 0);
        return seated;
    }
};

TEST_F(SlowCommitTest, WritesWaitForTheLockedDatabaseAndNothingElseWaitsForThem) {
    {
        auto first = connectLogon();
        ASSERT_EQ(guestLogin(*first, "returning").errorcode(), 0);
    }
    auto bettor = seatAtTheBullTable("bettor");
    auto watcher = seatAtTheBullTable("watcher");
    for (int i = 0; i < 12; ++i) {
        advanceClock(std::chrono::seconds(1));
        suite_->tick();
    }
    ASSERT_TRUE(bettor.game->expectFrame(150, 101)) << "betting is open";

    Database db(dataDir_ / "accounts.sqlite");
    db.exec("BEGIN IMMEDIATE");  // the write lock, until the end of this transaction

    auto newcomer = connectLogon();
    logon::message::RequestFastRegister registration;
    registration.set_account("newcomer");
    registration.set_machineid("newcomer");
    registration.set_loginpass(kDefaultPassword);
    newcomer->send(0, 0, registration);
    pb::ClientMessageRequestAddBet bet;
    bet.set_betarea("2");
    bet.set_singlescore(1000);
    bettor.game->send(150, 1, bet);
    watcher.logon->sendEmpty(2, 2);  // a sign-in, whose coins wait for their commit too

    // While they wait for their commit: a returning guest gets in, and the table they wait at serves.
    auto returning = connectLogon();
    EXPECT_EQ(guestLogin(*returning, "returning").errorcode(), 0);
    watcher.game->sendEmpty(150, 4);
    EXPECT_TRUE(watcher.game->expectFrame(150, 4)) << "the records, from the table a stake waits at";
    returning->sendEmpty(1, 0);
    returning->expect<logon::message::ReplyUserInfo>(1, 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM open_stakes"), 0) << "nothing committed under the lock";
    db.exec("COMMIT");

    // Each answer follows its commit.
    EXPECT_EQ(bettor.game->expect<pb::ServerMessageReplyAddBet>(150, 1).errorcode(), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM open_stakes"), 1) << "the stake is kept before it is answered";
    const auto registered = newcomer->expect<common::message::ReplyPlayerDetailInfo>(0, 0);
    EXPECT_EQ(registered.errorcode(), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM accounts WHERE guest_account = 'newcomer'"), 1);
    EXPECT_EQ(watcher.logon->expect<logon::message::ReplyUserSignInResult>(2, 2).errorcode(), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM accounts WHERE last_sign_in_day >= 0"), 1);
}

}  // namespace
}  // namespace servers::test
