// Hostile peers against running servers: each attack is followed by an ordinary guest login, which
// must still be answered.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <functional>
#include <thread>

#include "ServerFixture.h"
#include "support/CaseNames.h"

namespace servers::test {
namespace {

using namespace std::chrono_literals;

// Runs real servers with limits small enough to be reached within seconds, and checks that misuse
// ends in a refusal or a closed connection while others are still served. The table of cases goes
// through one parameterized test, which runs a function against the fixture and then logs an
// ordinary guest in. The single tests below cover limits that need their own sequence: idle time,
// the total cap, the deadline to log in and the password throttle. Connection limits run on real
// time and are waited for with sleeps, while the throttle follows the servers' clock, which the
// test moves by hand.
class HostileTest : public ServerFixture {
protected:
    void configure(ServerConfig& config) override {
        config.connection.idleBeforeLogin = 1s;
        config.connection.frameDeadline = 300ms;
        config.connection.maxQueuedWriteBytes = 64 * 1024;
        config.connections.maxPerAddress = 8;
        config.connections.maxConnections = 40;
        // Equal to the total cap, so that the limit on connections without a login does not strike
        // before the total one.
        config.connections.maxPreLogin = 40;
        config.maxFramesPerSecond = 100000;  // the unread-replies case needs many requests quickly
    }

    // An ordinary player arriving after the attack.
    void ordinaryLoginSucceeds() {
        // The counter gives each call a new device name and so a fresh guest account.
        auto client = connectLogon();
        const auto reply = guestLogin(*client, "ordinary-" + std::to_string(++ordinary_));
        EXPECT_EQ(reply.errorcode(), 0);
        EXPECT_GT(reply.userid(), 0);
    }

    // Turns a new guest into an account with phone and password, which accountLogin needs. The
    // code has to be requested before the phone can be bound.
    std::int64_t bindPhoneOf(const std::string& device, const std::string& phone, const std::string& password) {
        auto client = connectLogon();
        const auto login = guestLogin(*client, device);
        requestCode(*client, phone, 2);
        EXPECT_EQ(bindPhone(*client, phone, kSmsCode, password).errorcode(), 0);
        return login.userid();
    }

    int ordinary_ = 0;
};

// Declared ahead because the two types need each other: the case holds a function that takes the
// fixture, and the fixture takes the case as its parameter.
class Hostile;
struct Attack {
    const char* name;
    std::function<void(Hostile&)> run;
};

void PrintTo(const Attack& attack, std::ostream* os) {
    *os << attack.name;
}

class Hostile : public HostileTest, public ::testing::WithParamInterface<Attack> {
public:
    // The fixture's protected helpers, for the attacks in the table.
    using HostileTest::accountLogin;
    using HostileTest::bindPhoneOf;
    using HostileTest::config_;
    using HostileTest::connectGame;
    using HostileTest::connectLogon;
    using HostileTest::dataDir_;
    using HostileTest::guestLogin;
    using HostileTest::ports_;
};

TEST_P(Hostile, LeavesTheServersServingOrdinaryPlayers) {
    // The function gets the fixture itself, so it works on the same servers that must answer the
    // login afterwards.
    GetParam().run(*this);
    ordinaryLoginSucceeds();
}

void oversizeFields(Hostile& t) {
    auto client = t.connectLogon();
    // All three requests go over one connection: an oversized field is refused with a code, and
    // the connection stays usable. An overlong device or machine id gives 9, an overlong account
    // gives 8.
    EXPECT_EQ(t.guestLogin(*client, std::string(30000, 'a')).errorcode(), 9);
    logon::message::RequestFastRegister request;
    request.set_account("fine");
    // Only this field is too long. The account and the password are ordinary, so the refusal can
    // come from nothing else.
    request.set_machineid(std::string(5000, 'm'));
    request.set_loginpass(kDefaultPassword);
    client->send(0, 0, request);
    EXPECT_EQ(client->expect<common::message::ReplyPlayerDetailInfo>(0, 0).errorcode(), 9);
    EXPECT_EQ(t.accountLogin(*client, std::string(5000, '1'), "whatever").errorcode(), 8);
}

void slowDrip(Hostile& t) {
    // One byte every 50 ms: each byte comes well within any read timeout, the frame never does. Logged
    // in first, so that only the frame's deadline can end it.
    auto client = t.connectLogon();
    t.guestLogin(*client, "dripper");
    logon::message::RequestFastRegister request;
    request.set_account("dripping");
    request.set_loginpass(kDefaultPassword);
    const auto frame = encodeFrame(0, 0, request.SerializeAsString());
    // Twenty bytes at 50 ms take a full second, more than three times the frame deadline of 300
    // ms.
    for (char byte : frame.substr(0, 20)) {
        client->sendRaw(std::string(1, byte));
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(client->closedByServer());
}

void idleHold(Hostile& t) {
    auto silent = t.connectLogon();
    // Nothing is sent at all, so the one second allowed before a login runs out.
    EXPECT_TRUE(silent->closedByServer());
}

void unreadReplies(Hostile& t) {
    auto greedy = std::make_unique<TestClient>(t.ports_.logon, "", 4096);
    // Logged in first, so that the limits for connections without a login cannot be what closes
    // it.
    t.guestLogin(*greedy, "greedy");
    std::string requests;
    for (int i = 0; i < 50000; ++i)
        requests += encodeFrame(100, 0, "");  // each answered with the whole room list
    greedy->sendRaw(requests);
    // Never read: the replies pile up until the server gives the peer up.
    EXPECT_TRUE(greedy->closedByServer());
}

void connectionFlood(Hostile& t) {
    std::vector<std::unique_ptr<TestClient>> flood;
    // All twelve come from one loopback address and stay open in the vector, so they count against
    // the limit of that address together.
    for (int i = 0; i < 12; ++i)
        flood.push_back(std::make_unique<TestClient>(t.ports_.logon, "127.0.0.2"));
    int refused = 0;
    for (auto& client : flood) {
        client->sendEmpty(100, 0);
        auto reply = client->next();
        // A connection that brings no reply was refused. With a limit of 8, four of the twelve
        // must fail.
        refused += reply ? 0 : 1;
    }
    EXPECT_EQ(refused, 12 - t.config_.connections.maxPerAddress);
}

void wrongPasswordBurst(Hostile& t) {
    t.bindPhoneOf("burst-owner", "13500000001", "rightpw1");
    auto attacker = t.connectLogon();
    std::vector<int> codes;
    for (int i = 0; i < 12; ++i)
        codes.push_back(t.accountLogin(*attacker, "13500000001", "guess" + std::to_string(i)).errorcode());
    // The fourth failure is the first beyond the free ones. It is still checked and starts the
    // delay. The clock stands still here, so the delay does not run out and the remaining eight
    // get 9 without their password mattering.
    const std::vector<int> expected{1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9};  // three free, then a delay
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(t.accountLogin(*attacker, "13500000001", "rightpw1").errorcode(), 9) << "not even the right one yet";
}

void failedPaymentCommit(Hostile& t) {
    auto logon = t.connectLogon();
    const auto player = t.guestLogin(*logon, "payer");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((t.dataDir_ / "accounts.sqlite").c_str(), &db), SQLITE_OK);
    // The running server has the same database open, so a statement may have to wait for its lock,
    // here up to five seconds.
    sqlite3_busy_timeout(db, 5000);
    auto exec = [db](const char* sql) { EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK); };
    // Makes each update of an account fail inside the database, as a full disk would, while the
    // server itself keeps running.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    httplib::Client http("127.0.0.1", t.ports_.http);
    const std::string form = "userid=" + std::to_string(player.userid()) + "&item=1&order=hostile-1";
    auto res = http.Post("/pay", signedPaymentForm(form, t.config_.paymentSecret), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    // The payment must be reported as failed and not as accepted, so that the sender tries again
    // with the same order.
    EXPECT_EQ(res->status, 503);
    exec("DROP TRIGGER refuse");
    sqlite3_close(db);
    // The same order is sent twice. The first retry credits it, and the second is also answered
    // with 200 but must not credit it again.
    for (int retry = 0; retry < 2; ++retry) {
        res = http.Post("/pay", signedPaymentForm(form, t.config_.paymentSecret), "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    const auto credited = logon->expect<logon::message::ReplyUserRecharge>(1, 2).score();
    logon->sendEmpty(1, 0);
    // The balance may have grown by exactly one credit, although the order was posted three times.
    EXPECT_EQ(logon->expect<logon::message::ReplyUserInfo>(1, 0).score(), player.score() + credited);
}

void secondServerOnTheFolder(Hostile& t) {
    // Uses the same configuration and so the same data folder, while the first servers are still
    // running on it.
    ServerSuite second(t.config_);
    EXPECT_THROW(second.start(), std::runtime_error);
}

void foreignGameLogin(Hostile& t) {
    auto victimLogon = t.connectLogon();
    const auto victim = t.guestLogin(*victimLogon, "victim");
    auto intruderLogon = t.connectLogon();
    t.guestLogin(*intruderLogon, "intruder");
    auto game = t.connectGame();
    // Tries the other player's id, the one after it and a fixed number. Knowing an id, the default
    // password and the device name must not be enough to enter a game.
    for (std::int64_t guess : {victim.userid(), victim.userid() + 1, std::int64_t{100001}}) {
        common::message::LoginByUserIDRequest entry;
        entry.set_userid(guess);
        entry.set_password(kDefaultPassword);
        entry.set_kindid(1);
        entry.set_serverid(101);
        entry.set_machineid("victim");
        game->send(151, 0, entry);
        EXPECT_NE(game->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode(), 0) << guess;
    }
}

// Each row becomes a test of its own with a new fixture, so no case inherits connections or
// accounts from another.
INSTANTIATE_TEST_SUITE_P(Attacks, Hostile,
                         ::testing::Values(Attack{"OversizeFields", oversizeFields}, Attack{"SlowDrip", slowDrip},
                                           Attack{"IdleHold", idleHold}, Attack{"UnreadReplies", unreadReplies},
                                           Attack{"ConnectionFlood", connectionFlood},
                                           Attack{"WrongPasswordBurst", wrongPasswordBurst},
                                           Attack{"FailedPaymentCommit", failedPaymentCommit},
                                           Attack{"SecondServerOnTheFolder", secondServerOnTheFolder},
                                           Attack{"ForeignGameLogin", foreignGameLogin}),
                         casenames::ByName());

TEST_F(HostileTest, ALoggedInPlayerMaySitSilentLongerThanTheIdleTimeoutBeforeLogin) {
    auto hall = connectLogon();
    guestLogin(*hall, "sitter");
    auto game = connectGame();
    // Half a second beyond the limit, in real time. The hall connection has logged in and must
    // survive it, while the game connection has not.
    std::this_thread::sleep_for(config_.connection.idleBeforeLogin + 500ms);
    hall->sendEmpty(1, 0);
    EXPECT_EQ(hall->expect<logon::message::ReplyUserInfo>(1, 0).errorcode(), 0);
    EXPECT_TRUE(game->closedByServer()) << "a game connection without a game login is idle";
}

TEST_F(HostileTest, TheTotalConnectionCapRefusesNewcomersUntilConnectionsClose) {
    std::vector<std::unique_ptr<TestClient>> held;
    for (int address = 2; held.size() < config_.connections.maxConnections; ++address) {
        for (std::size_t i = 0; i < config_.connections.maxPerAddress && held.size() < config_.connections.maxConnections; ++i)
            held.push_back(std::make_unique<TestClient>(ports_.logon, "127.0.0." + std::to_string(address)));
    }
    held.back()->sendEmpty(100, 0);
    ASSERT_TRUE(held.back()->next()) << "the last one within the cap is served";
    // The connection beyond the cap is closed by the server without having sent anything.
    auto over = connectLogon();
    EXPECT_TRUE(over->closedByServer());
    held.clear();
    // The server learns of the closes as it reads them; the next login finds room again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto client = connectLogon();
        client->sendEmpty(100, 0);
        if (client->next()) break;
        std::this_thread::sleep_for(20ms);
    }
    ordinaryLoginSucceeds();
}

// A connection has a deadline to log in that its requests before the login do not extend: one that only
// asks the gate now and then is closed all the same.
class LoginDeadlineTest : public HostileTest {
protected:
    // Keeps the tightened limits of the base and adds the deadline, which would otherwise not be
    // short enough to wait for.
    void configure(ServerConfig& config) override {
        HostileTest::configure(config);
        config.connection.loginDeadline = 1500ms;
    }
};

TEST_F(LoginDeadlineTest, GateRequestsDoNotExtendTheDeadlineToLogIn) {
    auto lingering = connectLogon();
    bool closed = false;
    // Asks about every 200 ms, well within the idle limit of one second, so only the deadline of
    // 1.5 seconds can close the connection. The loop gives up after about eight seconds.
    for (int i = 0; i < 40 && !closed; ++i) {
        lingering->sendEmpty(100, 0);
        closed = !lingering->next();
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(closed) << "answered, but closed at the deadline";
    auto player = connectLogon();
    ASSERT_EQ(guestLogin(*player, "in-time").errorcode(), 0);
    // Longer than both the idle limit and the deadline, so a limit still in force after the login
    // would show here.
    std::this_thread::sleep_for(2s);
    player->sendEmpty(1, 0);
    EXPECT_EQ(player->expect<logon::message::ReplyUserInfo>(1, 0).errorcode(), 0) << "a login ends the deadline";
}

// Throttling runs on the servers' clock: a delay that doubles, then a lockout window, and the right
// password clears the account's count.
TEST_F(HostileTest, WrongPasswordsDelayThenLockTheAccountOnTheServersClock) {
    bindPhoneOf("owner", "13600000002", "rightpw2");
    // Delays and counts are read from the configuration, so the steps below follow it when its
    // values change.
    const auto& throttle = config_.passwordThrottle;
    auto client = connectLogon();
    auto tryPassword = [&](const std::string& password) {
        return accountLogin(*client, "13600000002", password).errorcode();
    };
    for (int i = 0; i < throttle.freeFailures; ++i)
        EXPECT_EQ(tryPassword("wrong"), 1);
    EXPECT_EQ(tryPassword("wrong"), 1) << "the first one over the free tries still counts";
    // During a delay even the right password is refused, and it does not clear the count.
    EXPECT_EQ(tryPassword("rightpw2"), 9) << "then a delay";
    advanceClock(throttle.firstDelay);
    // The first delay has passed, so this password is checked again. Being wrong, it starts a
    // delay twice as long.
    EXPECT_EQ(tryPassword("wrong"), 1);
    // Only half of the doubled delay is over now. The same step again, further down, completes it.
    advanceClock(throttle.firstDelay);
    EXPECT_EQ(tryPassword("rightpw2"), 9) << "the delay doubled";
    advanceClock(throttle.firstDelay);
    EXPECT_EQ(tryPassword("rightpw2"), 0);
    EXPECT_EQ(tryPassword("wrong"), 1) << "a success clears the count";

    // Starts at 1 because the wrong password just above was already the first failure of the new
    // count.
    for (int i = 1; i < throttle.lockoutFailures; ++i) {
        // Half the lockout time lets the delay between tries run out without the account's count
        // starting over.
        advanceClock(throttle.lockout / 2);
        tryPassword("wrong");
    }
    // Counted from the last failure: one second short of the lockout the right password is still
    // refused, and with that second added it is accepted.
    advanceClock(throttle.lockout - 1s);
    EXPECT_EQ(tryPassword("rightpw2"), 9) << "locked out";
    advanceClock(1s);
    EXPECT_EQ(tryPassword("rightpw2"), 0);
}

}  // namespace
}  // namespace servers::test
