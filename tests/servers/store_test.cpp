/*
 * Drives running servers over their logon and HTTP ports and checks what ends up in the SQLite
 * accounts database. A test signs in through the client protocol, then compares the replies with
 * what a second database connection reads, or uses that connection to plant a trigger that makes
 * account updates fail. Waiting for a reply comes before each look at the database or at skipped
 * frames, because the reply marks the point where the server has dealt with the request.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "servers/PasswordHash.h"

namespace servers::test {
namespace {

using nlohmann::json;

// A second connection to the servers' database, as an operator's sqlite3 shell would open it.
class Peek {
public:
    // A constructor cannot use the ASSERT macros, which return a value-less failure from the
    // calling function, so a failed open is recorded and the test runs on.
    explicit Peek(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
        // The servers write to the same file, so a statement here waits up to five seconds for
        // their lock instead of failing at once as busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Peek() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        // SQLite allocates this text only when the statement fails, and sqlite3_free accepts null,
        // so both outcomes share one release.
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // Gives the first column of the first row. A failed prepare and an empty result both give -1,
    // which a count can never be, so a broken query cannot pass for zero rows.
    std::int64_t number(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::int64_t value = -1;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }
    // Changes whenever another connection commits.
    std::int64_t dataVersion() { return number("PRAGMA data_version"); }

private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ServerFixture {
protected:
    std::filesystem::path database() const { return dataDir_ / "accounts.sqlite"; }
    // Asks the server rather than the database, on a connection that is already signed in. Frames
    // that arrive ahead of the reply are passed over, which the payment test uses to look for
    // unwanted pushes.
    std::int64_t score(TestClient& client) {
        client.sendEmpty(1, 0);
        return client.expect<logon::message::ReplyUserInfo>(1, 0).score();
    }
};

TEST_F(StoreTest, AnOldAccountsFileIsImportedOnceAndThenLeftAlone) {
    // The data folder is replaced only while no server has the database open, and the import is
    // then seen at the next start.
    stopServers();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    const auto password = PasswordHash::make("oldpass7");
    // In nlohmann's brace lists, a list of pairs that each begin with a string becomes an object
    // and other lists become arrays, so accounts is an array of two objects. The next id, 200010,
    // leaves a gap after 200002, so the later check can tell the stored counter from highest id
    // plus one.
    const json old = {{"nextUserId", 200010},
                      {"accounts",
                       {{{"userId", 200001}, {"phone", "13900000001"}, {"passwordSalt", password.salt},
                         {"passwordHash", password.hash}, {"nickName", "老玩家"}, {"score", 777}},
                        {{"userId", 200002}, {"guestAccount", "old-device"}, {"nickName", "游客200002"},
                         {"score", 4242}, {"tasks", {{"2", {{"count", 3}, {"rewardsTaken", 0}}}}}}}}};
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the servers start.
    std::ofstream(dataDir_ / "accounts.json") << old.dump();
    startServers();

    auto phone = connectLogon();
    const auto bound = accountLogin(*phone, "13900000001", "oldpass7");
    EXPECT_EQ(bound.userid(), 200001);
    EXPECT_EQ(bound.nickname(), "老玩家");
    EXPECT_EQ(bound.score(), 777);
    auto guest = connectLogon();
    EXPECT_EQ(guestLogin(*guest, "old-device").score(), 4242);
    // This changes the imported account, so that a second import would show as lost or reset
    // coins.
    guest->sendEmpty(2, 2);  // a sign-in after the import
    guest->expect<logon::message::ReplyUserSignInResult>(2, 2);
    auto fresh = connectLogon();
    EXPECT_EQ(guestLogin(*fresh, "new-device").userid(), 200010);
    guest.reset();
    phone.reset();
    fresh.reset();
    stopServers();

    // A file that turns up again later changes nothing.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "accounts.json"));
    // An empty account list would do visible harm if it were imported: the guest would not come
    // back with 4242 + 500 = 4742 coins.
    std::ofstream(dataDir_ / "accounts.json") << json{{"accounts", json::array()}}.dump();
    startServers();
    auto again = connectLogon();
    EXPECT_EQ(guestLogin(*again, "old-device").score(), 4242 + 500);
}

TEST_F(StoreTest, ASecondServerOnTheSameDataFolderIsRefusedWithAClearMessage) {
    // Shares the running suite's configuration, and so its data folder. Only a std::runtime_error
    // is caught; another exception type would fail the test by escaping.
    ServerSuite second(config_);
    try {
        second.start();
        ADD_FAILURE() << "the second server started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("already using the data folder"), std::string::npos) << e.what();
    }
    // The refused start must leave the first server working.
    auto client = connectLogon();
    EXPECT_EQ(guestLogin(*client, "still-served").errorcode(), 0);
}

TEST_F(StoreTest, AReturningGuestsLoginWritesNothing) {
    {
        // The first login creates the account, so its write has to be over before the baseline is
        // read.
        auto first = connectLogon();
        guestLogin(*first, "returning");
    }
    Peek peek(database());
    // SQLite's data version can be compared only with values read on the same connection, so one
    // Peek serves the whole test.
    const auto before = peek.dataVersion();
    for (int i = 0; i < 3; ++i) {
        auto client = connectLogon();
        EXPECT_EQ(guestLogin(*client, "returning").errorcode(), 0);
    }
    EXPECT_EQ(peek.dataVersion(), before);
    auto moved = connectLogon();
    logon::message::RequestFastRegister request;
    request.set_account("returning");
    request.set_machineid("another-machine");
    request.set_loginpass(kDefaultPassword);
    moved->send(0, 0, request);
    moved->expect<common::message::ReplyPlayerDetailInfo>(0, 0);
    EXPECT_NE(peek.dataVersion(), before) << "a new machine id is written";
}

TEST_F(StoreTest, AFailedPaymentCommitCreditsNothingAndItsRetryCreditsOnce) {
    auto logon = connectLogon();
    const auto player = guestLogin(*logon, "payer");
    httplib::Client http("127.0.0.1", ports_.http);
    const std::string form = "userid=" + std::to_string(player.userid()) + "&item=1&order=A-1";
    // Gives -1 when no HTTP response came at all, so a lost connection never looks like a status
    // code.
    auto pay = [&] {
        auto res = http.Post("/pay", signedPaymentForm(form, config_.paymentSecret), "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    };

    Peek peek(database());
    // The trigger is part of the database schema, so it also stops updates made on the servers'
    // connection. It covers accounts only, so an empty payments table afterwards shows that the
    // order was not recorded without its coins.
    peek.exec("CREATE TRIGGER refuse BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_EQ(pay(), 503);
    EXPECT_EQ(score(*logon), player.score());
    EXPECT_FALSE(logon->skippedPair(1, 2)) << "no push for coins that were not credited";
    EXPECT_EQ(peek.number("SELECT count(*) FROM payments"), 0);

    peek.exec("DROP TRIGGER refuse");
    EXPECT_EQ(pay(), 200);
    // Taking this push out here means that the count below finds only extra ones.
    const auto credited = logon->expect<logon::message::ReplyUserRecharge>(1, 2).score();
    EXPECT_GT(credited, 0);
    EXPECT_EQ(pay(), 200) << "the same order again answers as before";
    EXPECT_EQ(score(*logon), player.score() + credited);
    EXPECT_EQ(peek.number("SELECT count(*) FROM payments"), 1);
    int pushes = 0;
    for (const auto& frame : logon->skipped()) pushes += frame.main == 1 && frame.sub == 2;
    EXPECT_EQ(pushes, 0) << "the retry pushed nothing";

    // The form is signed correctly for item 3, so the refusal is about the reused order id and not
    // the signature.
    const std::string other = "userid=" + std::to_string(player.userid()) + "&item=3&order=A-1";
    auto res = http.Post("/pay", signedPaymentForm(other, config_.paymentSecret), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409) << "an order id names one payment";
}

TEST_F(StoreTest, AFailedWriteOnTheLogonConnectionLeavesThePlayerAsBefore) {
    auto logon = connectLogon();
    const auto player = guestLogin(*logon, "signer");
    {
        Peek peek(database());
        peek.exec("CREATE TRIGGER refuse BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        // The client gets no error reply for the failed write; the closed connection is the sign
        // of it.
        logon->sendEmpty(2, 2);
        EXPECT_TRUE(logon->closedByServer());
        peek.exec("DROP TRIGGER refuse");
    }
    // A fresh login shows the state the server still holds, so a change kept in memory after the
    // failed write would appear as a different score or a sign-in already taken.
    auto again = connectLogon();
    EXPECT_EQ(guestLogin(*again, "signer").score(), player.score());
    again->sendEmpty(2, 1);
    EXPECT_FALSE(again->expect<logon::message::ReplyUserSignInInfo>(2, 1).issigned());
}

}  // namespace
}  // namespace servers::test
