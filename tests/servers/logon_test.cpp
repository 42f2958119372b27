/*
 * Talks to a running logon server through client connections and checks the reply code of each
 * request, along with the account state it leaves behind. A request and its answer carry the same
 * main/sub pair, and frames that arrive in between are set aside and can be inspected later.
 * Parameterised tests run one body over a table of rows. Their setup order matters: accounts are
 * made first, then a result is forced, then a code is requested, and the clock moves before that
 * code is used.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "support/CaseNames.h"

namespace servers::test {
namespace {

using namespace std::chrono_literals;
using common::message::ReplyPlayerDetailInfo;

class LogonTest : public ServerFixture {
protected:
    // A guest account with a bound phone; returns its user id.
    std::int64_t makeBoundAccount(const std::string& phone, const std::string& password) {
        // The client is local to this helper, so callers rely on the account the server keeps, not
        // on this connection. They log in again by phone and password.
        auto client = connectLogon();
        const auto login = guestLogin(*client, "owner-of-" + phone);
        // Kind 2 is the code for binding and kind 1 the one for recovery. Without this request the
        // binding would be answered with 1.
        requestCode(*client, phone, 2);
        // EXPECT is needed here because ASSERT returns without a value and cannot be used in a
        // function that returns one. A failed binding is recorded and the user id still goes back.
        EXPECT_EQ(bindPhone(*client, phone, kSmsCode, password).errorcode(), 0);
        return login.userid();
    }
};

TEST_F(LogonTest, GuestLoginFindsOrCreatesTheAccountByItsIdentifier) {
    auto first = connectLogon();
    const auto created = guestLogin(*first, "device-A");
    EXPECT_EQ(created.errorcode(), 0);
    EXPECT_GT(created.userid(), 0);
    // The default nickname is built from the new id, so user 7 would be called 游客7.
    EXPECT_EQ(created.nickname(), "游客" + std::to_string(created.userid()));
    EXPECT_EQ(created.score(), config_.guestStartScore);
    EXPECT_EQ(created.faceid(), 3);
    EXPECT_EQ(created.gender(), 2);
    EXPECT_EQ(created.mobilephone(), "");

    auto other = connectLogon();
    EXPECT_NE(guestLogin(*other, "device-B").userid(), created.userid());

    auto again = connectLogon();
    EXPECT_EQ(guestLogin(*again, "device-A").userid(), created.userid());
    // The older connection of the same user learns that it was replaced.
    EXPECT_EQ(first->expect<common::message::OperateError>(99, 0).errorcode(), 1);
    // This connection belongs to another user, so no replacement notice may be among the frames
    // passed over while it waited for its login reply.
    EXPECT_FALSE(other->skippedPair(99, 0));
}

TEST_F(LogonTest, HallGetsOneWelcomeAfterItsFirstUserRecordAndLaterBroadcasts) {
    auto client = connectLogon();
    guestLogin(*client, "device-A");
    // The second query shows that the welcome is not repeated: two records are fetched, yet one
    // broadcast is counted below.
    for (int query = 0; query < 2; ++query) {
        client->sendEmpty(1, 0);
        client->expect<logon::message::ReplyUserInfo>(1, 0);
    }
    client->sendEmpty(1, 6);  // a last answer, so that every push before it has arrived
    client->expect<logon::message::ReplyRedDot>(1, 6);
    int broadcasts = 0;
    // The welcome was never waited for, so it sits among the frames that expect passed over on its
    // way to the answers.
    for (const auto& frame : client->skipped()) {
        if (frame.main != 0 || frame.sub != 3) continue;
        ++broadcasts;
        logon::message::ReplyMessage welcome;
        ASSERT_TRUE(welcome.ParseFromString(frame.body));
        EXPECT_EQ(welcome.msgtype(), -1);
        EXPECT_FALSE(welcome.message().empty());
    }
    EXPECT_EQ(broadcasts, 1);

    // The welcome has already been taken off the connection, so the next 0/3 frame must be this
    // broadcast. Its type -2 also tells it apart from the welcome's -1.
    suite_->broadcast(-2, "本地消息");
    const auto local = client->expect<logon::message::ReplyMessage>(0, 3);
    EXPECT_EQ(local.msgtype(), -2);
    EXPECT_EQ(local.message(), "本地消息");
}

TEST_F(LogonTest, OperationErrorsReachTheHallOfTheUser) {
    auto client = connectLogon();
    const auto player = guestLogin(*client, "device-A");
    // The error is addressed by user id and must arrive on the connection logged in under that id.
    // It uses the same 99/0 pair as the replacement notice, so the code tells them apart: 10 here,
    // 1 there.
    suite_->pushOperationError(player.userid(), 10);
    EXPECT_EQ(client->expect<common::message::OperateError>(99, 0).errorcode(), 10);
}

class SmallCodeTableTest : public LogonTest {
protected:
    void configure(ServerConfig& config) override { config.maxCodeRequests = 2; }
};

// With room for two codes, the first two numbers fill the table and the third gets no entry.
// Binding it then fails with 1, the same answer as when no code was asked for.
TEST_F(SmallCodeTableTest, CodesBeyondTheTableAreNotIssuedUntilOldOnesExpire) {
    auto client = connectLogon();
    guestLogin(*client, "binder");
    requestCode(*client, "13700000001", 2);
    requestCode(*client, "13700000002", 2);
    requestCode(*client, "13700000003", 2);  // answered like the others, but no code waits for it
    EXPECT_EQ(bindPhone(*client, "13700000003", kSmsCode, "password3").errorcode(), 1);

    // Moving on by exactly the lifetime is enough to expire both stored codes. The earlier refusal
    // left the guest unbound, so the same connection can still bind the third number.
    advanceClock(config_.codeLifetime);
    requestCode(*client, "13700000003", 2);  // the expired ones make room
    EXPECT_EQ(bindPhone(*client, "13700000003", kSmsCode, "password3").errorcode(), 0);
}

class FullLogonTest : public LogonTest {
protected:
    void configure(ServerConfig& config) override { config.maxAccounts = 1; }
};

// With a limit of one, device-A takes the only place and device-B is refused with 9, after a 99/0
// error frame. The refused connection stays usable: it then logs in as device-A, which needs no
// new account.
TEST_F(FullLogonTest, NoNewGuestBeyondTheAccountLimit) {
    auto first = connectLogon();
    EXPECT_EQ(guestLogin(*first, "device-A").errorcode(), 0);
    auto second = connectLogon();
    EXPECT_EQ(guestLogin(*second, "device-B").errorcode(), 9);
    EXPECT_TRUE(second->skippedPair(99, 0));
    EXPECT_EQ(guestLogin(*second, "device-A").errorcode(), 0);  // known guests still come in
}

// One refused login. The account also serves as machine id and the password as both passwords, so
// a row has a single reason to be refused.
struct GuestRefusal {
    const char* name;
    std::string account;
    std::string password;
    int forced;  // -1: no switch
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const GuestRefusal& c, std::ostream* os) {
    *os << c.name;
}

class GuestLoginRefusal : public ServerFixture, public ::testing::WithParamInterface<GuestRefusal> {};

TEST_P(GuestLoginRefusal, AnswersWithTheCodeAndNoAccount) {
    const auto& c = GetParam();
    // The forced result has to be in place before the login is sent. Any value from 0 up is
    // forced, while -1 lets the server decide for itself.
    if (c.forced >= 0) suite_->forceResult(0, 0, c.forced);
    auto client = connectLogon();
    logon::message::RequestFastRegister request;
    request.set_account(c.account);
    request.set_machineid(c.account);
    request.set_loginpass(c.password);
    request.set_insurepass(c.password);
    client->send(0, 0, request);
    const auto reply = client->expect<ReplyPlayerDetailInfo>(0, 0);
    EXPECT_EQ(reply.errorcode(), c.expected);
    // A refusal must not leak an id. Zero is also what protobuf reports for a field that was not
    // set.
    EXPECT_EQ(reply.userid(), 0);
}

// The switch rows send the accepted password with a non-empty account, so their 2 and 7 come from
// the switch. Row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuestLoginRefusal,
    ::testing::Values(GuestRefusal{"EmptyAccount", "", kDefaultPassword, -1, 9},
                      GuestRefusal{"WrongDefaultPassword", "device-C", "000000", -1, 1},
                      GuestRefusal{"AlreadyLoggedInSwitch", "device-C", kDefaultPassword, 2, 2},
                      GuestRefusal{"MaintenanceSwitch", "device-C", kDefaultPassword, 7, 7}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogonTest, AccountLoginNeedsTheBoundPhoneAndItsPassword) {
    const auto userId = makeBoundAccount("13800000001", "abc123");
    struct Case {
        const char* phone;
        const char* password;
        int expected;
    };
    // A wrong password for a bound phone gives 1, while a phone that no account has gives 8, and
    // so does an empty one. Each row uses a new connection, so an earlier login cannot influence
    // the next.
    for (const auto& c : {Case{"13800000001", "abc123", 0}, Case{"13800000001", "abc124", 1},
                          Case{"13900000009", "abc123", 8}, Case{"", "", 8}}) {
        auto client = connectLogon();
        const auto reply = accountLogin(*client, c.phone, c.password);
        EXPECT_EQ(reply.errorcode(), c.expected) << c.phone << " / " << c.password;
        if (c.expected == 0) {
            EXPECT_EQ(reply.userid(), userId);
            EXPECT_EQ(reply.mobilephone(), "13800000001");
        }
    }
}

// One attempt to bind a phone. The wait passes between asking for the code and using it, and a
// forced value of -1 means no switch.
struct BindCase {
    const char* name;
    bool askForCode;
    std::chrono::seconds wait;
    const char* code;
    const char* password;
    bool phoneTakenElsewhere;
    int forced;
    int expected;
};

void PrintTo(const BindCase& c, std::ostream* os) {
    *os << c.name;
}

class PhoneBinding : public LogonTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(PhoneBinding, AnswersWithItsCodeAndPaysTheBonusOnce) {
    const auto& c = GetParam();
    const std::string phone = "13700000002";
    // The other account must be bound before the switch is set, because a forced result for 1/5
    // would answer that binding too.
    if (c.phoneTakenElsewhere) makeBoundAccount(phone, "other99");
    if (c.forced >= 0) suite_->forceResult(1, 5, c.forced);
    auto client = connectLogon();
    const auto before = guestLogin(*client, "binding-device");
    if (c.askForCode) requestCode(*client, phone, 2);
    advanceClock(c.wait);

    const auto reply = bindPhone(*client, phone, c.code, c.password);
    EXPECT_EQ(reply.errorcode(), c.expected);
    // The bonus is 5000 coins on success and 0 on a refusal, so the score check below works for
    // both: the score before plus what the reply says was paid.
    EXPECT_EQ(reply.bindscore(), c.expected == 0 ? 5000 : 0);

    // The record is fetched separately to show that the account itself changed, or stayed unbound
    // and unpaid, and not just that the reply said so.
    client->sendEmpty(1, 0);
    const auto record = client->expect<logon::message::ReplyUserInfo>(1, 0);
    EXPECT_EQ(record.score(), before.score() + reply.bindscore());
    EXPECT_EQ(record.mobilephone(), c.expected == 0 ? phone : "");
}

// Each refusal differs from the Bound row in one respect. Code 4 appears twice: once for a
// password of three characters, and once from the switch with a password that would otherwise be
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhoneBinding,
    ::testing::Values(BindCase{"Bound", true, 0s, kSmsCode, "abc123", false, -1, 0},
                      BindCase{"WrongCode", true, 0s, "111111", "abc123", false, -1, 2},
                      BindCase{"NoCodeAskedFor", false, 0s, kSmsCode, "abc123", false, -1, 1},
                      BindCase{"CodeExpired", true, 301s, kSmsCode, "abc123", false, -1, 1},
                      BindCase{"PhoneBoundElsewhere", true, 0s, kSmsCode, "abc123", true, -1, 3},
                      BindCase{"PasswordTooShort", true, 0s, kSmsCode, "abc", false, -1, 4},
                      BindCase{"FailureSwitch", true, 0s, kSmsCode, "abc123", false, 4, 4}),
    [](const auto& test) { return std::string(test.param.name); });

struct RecoveryCase {
    const char* name;
    bool phoneBound;
    int codeType;  // 0: no code asked for
    std::chrono::seconds wait;
    const char* code;
    int forced;
    int expected;
};

void PrintTo(const RecoveryCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordRecovery : public LogonTest, public ::testing::WithParamInterface<RecoveryCase> {};

// Recovery runs on a connection that has not logged in. Afterwards both passwords are tried, and
// exactly one of them may work: the new one after a success, the old one after a refusal.
TEST_P(PasswordRecovery, AnswersWithItsCodeAndReplacesThePasswordOnSuccess) {
    const auto& c = GetParam();
    const std::string phone = "13600000003";
    if (c.phoneBound) makeBoundAccount(phone, "oldpass1");
    if (c.forced >= 0) suite_->forceResult(0, 5, c.forced);
    auto client = connectLogon();
    if (c.codeType) requestCode(*client, phone, c.codeType);
    advanceClock(c.wait);

    logon::message::RequestFindPass request;
    request.set_mobilephone(phone);
    request.set_verifycode(c.code);
    request.set_newpass("newpass2");
    client->send(0, 5, request);
    EXPECT_EQ(client->expect<logon::message::ReplyFindPass>(0, 5).errorcode(), c.expected);

    // Without a bound phone there is no account to log in to, so the password checks do not apply.
    if (!c.phoneBound) return;
    // The client logs in with the new password on the same connection.
    EXPECT_EQ(accountLogin(*client, phone, "newpass2").errorcode(), c.expected == 0 ? 0 : 1);
    auto other = connectLogon();
    EXPECT_EQ(accountLogin(*other, phone, "oldpass1").errorcode(), c.expected == 0 ? 1 : 0);
}

// A code of kind 2 is answered like no code at all, with 1, so the kinds cannot stand in for each
// other. An unbound phone gives 3 even with the right code.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordRecovery,
                         ::testing::Values(RecoveryCase{"Replaced", true, 1, 0s, kSmsCode, -1, 0},
                                           RecoveryCase{"PhoneNotBound", false, 1, 0s, kSmsCode, -1, 3},
                                           RecoveryCase{"NoCodeAskedFor", true, 0, 0s, kSmsCode, -1, 1},
                                           RecoveryCase{"CodeOfTheBindingKind", true, 2, 0s, kSmsCode, -1, 1},
                                           RecoveryCase{"CodeExpired", true, 1, 301s, kSmsCode, -1, 1},
                                           RecoveryCase{"WrongCode", true, 1, 0s, "000000", -1, 2},
                                           RecoveryCase{"FailureSwitch", true, 1, 0s, kSmsCode, 4, 4}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LogonTest, ACodeDiesAfterRepeatedWrongGuesses) {
    makeBoundAccount("13500000004", "oldpass1");
    auto client = connectLogon();
    requestCode(*client, "13500000004", 1);
    auto attempt = [&](const char* code) {
        logon::message::RequestFindPass request;
        request.set_mobilephone("13500000004");
        request.set_verifycode(code);
        request.set_newpass("newpass2");
        client->send(0, 5, request);
        return client->expect<logon::message::ReplyFindPass>(0, 5).errorcode();
    };
    // All five wrong guesses still get 2, the answer for a wrong code. The limit shows only in the
    // sixth attempt, where even the right code gets 1, as if none had been requested.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(attempt("999999"), 2);
    EXPECT_EQ(attempt(kSmsCode), 1);
}

}  // namespace
}  // namespace servers::test
