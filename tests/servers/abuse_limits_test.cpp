// What one address can do to other players through the logon service: bursts of wrong passwords,
// probes of phone numbers, floods of code requests and of guest registrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Log.h"

#include "ServerFixture.h"
#include "support/CaseNames.h"

namespace servers::test {
namespace {

using namespace std::chrono_literals;

// Both are loopback addresses, so one machine can appear to the servers as two separate peers.
constexpr const char* kAttacker = "127.0.0.2";
constexpr const char* kOwner = "127.0.0.3";

class AbuseLimitsTest : public ServerFixture {
protected:
    // Raised so that the limits under test do the refusing, not the cap on frames.
    void configure(ServerConfig& config) override { config.maxFramesPerSecond = 100000; }

    std::unique_ptr<TestClient> from(const char* address) {
        return std::make_unique<TestClient>(ports_.logon, address);
    }
    // Logs in as a guest, asks for a code and binds the phone with it, all from kOwner, so the
    // setup uses up nothing of the other address's share.
    void bindOwner(const std::string& phone, const std::string& password) {
        auto client = from(kOwner);
        guestLogin(*client, "owner-of-" + phone);
        requestCode(*client, phone, 2);
        ASSERT_EQ(bindPhone(*client, phone, kSmsCode, password).errorcode(), 0);
    }
    // The tests below expect 1 when the code is not accepted, 3 when it is verified but the number
    // is unbound, and 4 when the address is past its rate.
    int recover(TestClient& client, const std::string& phone, const std::string& code) {
        logon::message::RequestFindPass request;
        request.set_mobilephone(phone);
        request.set_verifycode(code);
        request.set_newpass("newpass2");
        client.send(0, 5, request);
        return client.expect<logon::message::ReplyFindPass>(0, 5).errorcode();
    }
    // Each call opens and closes its own connection, so what is counted across calls belongs to
    // the address.
    int registerGuest(const char* address, const std::string& account) {
        auto client = from(address);
        return guestLogin(*client, account).errorcode();
    }
};

// Tries sent side by side are counted before their passwords are checked: the burst stops on its own
// address and the account itself is never locked against its owner elsewhere.
TEST_F(AbuseLimitsTest, TheOwnerGetsInFromAnotherAddressDuringABurstOnHisAccount) {
    bindOwner("13900000001", "rightpw1");
    std::vector<std::unique_ptr<TestClient>> burst;
    for (int i = 0; i < 20; ++i)
        burst.push_back(from(kAttacker));
    logon::message::RequestLoginByAccount wrong;
    wrong.set_mobilephone("13900000001");
    wrong.set_loginpass("wrongpw1");
    // All requests go out before any answer is read; waiting after each one would test tries in
    // sequence, not a burst.
    for (auto& client : burst)
        client->send(0, 2, wrong);
    int checked = 0;
    for (auto& client : burst) {
        const int code = client->expect<common::message::ReplyPlayerDetailInfo>(0, 2).errorcode();
        EXPECT_TRUE(code == 1 || code == 9) << code;
        // Adds 1 for a wrong password (code 1) and 0 for a refusal (code 9).
        checked += code == 1;
    }
    // The try after the last free one may still reach the password: with 5 free failures, at most
    // 6 of the 20 answers may be code 1.
    EXPECT_LE(checked, config_.passwordThrottle.freeFailures + 1) << "only the free tries reach the password";

    auto attacker = from(kAttacker);
    // Even the right password gets 9 here, which shows that the wait is applied whatever the
    // password.
    EXPECT_EQ(accountLogin(*attacker, "13900000001", "rightpw1").errorcode(), 9) << "its address waits";
    auto owner = from(kOwner);
    EXPECT_EQ(accountLogin(*owner, "13900000001", "rightpw1").errorcode(), 0);
}

// Bursts from many addresses slow the account down as a whole, but never for longer than the cap.
TEST_F(AbuseLimitsTest, AnAccountTriedFromManyAddressesIsDelayedNotLockedOut) {
    bindOwner("13900000002", "rightpw2");
    const auto& throttle = config_.passwordThrottle;
    for (int i = 0; i < 3 * throttle.accountFreeFailures; ++i) {
        TestClient client(ports_.logon, "127.0.1." + std::to_string(1 + i));
        accountLogin(client, "13900000002", "wrongpw2");
    }
    auto owner = from(kOwner);
    EXPECT_EQ(accountLogin(*owner, "13900000002", "rightpw2").errorcode(), 9) << "the account waits";
    // Moving the clock by the cap must be enough, however many failures came before.
    advanceClock(throttle.accountMaxDelay);
    EXPECT_EQ(accountLogin(*owner, "13900000002", "rightpw2").errorcode(), 0);
}

// One way to attempt a recovery without a verified code: whether a code is requested first, how
// far the clock moves after that, and which code is sent.
struct ProbeCase {
    const char* name;
    bool askCode;
    std::chrono::seconds wait;
    const char* code;
};

// GoogleTest finds this by its name and signature and prints the case name when a test fails.
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberProbe : public AbuseLimitsTest, public ::testing::WithParamInterface<ProbeCase> {};

// Until a number's code is verified, a recovery tells nothing of whether the number is bound.
TEST_P(NumberProbe, BoundAndUnboundNumbersAreAnsweredAlike) {
    const auto& c = GetParam();
    bindOwner("13900000003", "rightpw3");
    int answers[2] = {};
    int k = 0;
    // The first number is bound and the second is not; both go through identical steps.
    for (const char* phone : {"13900000003", "13900000004"}) {
        auto client = from(kAttacker);
        if (c.askCode) requestCode(*client, phone, 1);
        advanceClock(c.wait);
        answers[k++] = recover(*client, phone, c.code);
    }
    EXPECT_EQ(answers[0], answers[1]);
    // Equal answers alone would not do: 3 is the reply for a verified code on an unbound number,
    // so it would mean the code had been accepted.
    EXPECT_NE(answers[0], 3);
}

// NoCode sends the valid code without having asked for one, and ExpiredCode sends it 301 s after
// asking, so in both only the missing or outdated request can cause the refusal.
INSTANTIATE_TEST_SUITE_P(Cases, NumberProbe,
                         ::testing::Values(ProbeCase{"NoCode", false, 0s, kSmsCode},
                                           ProbeCase{"WrongCode", true, 0s, "000000"},
                                           ProbeCase{"ExpiredCode", true, 301s, kSmsCode}),
                         casenames::ByName());

TEST_F(AbuseLimitsTest, RecoveriesAreThrottledPerAddress) {
    auto prober = from(kAttacker);
    // Every try names another number, 13900001000, 13900001001 and so on, so the count that fills
    // up is the address's.
    for (int i = 0; i < config_.recoveryTries.burst; ++i)
        EXPECT_EQ(recover(*prober, "1390000" + std::to_string(1000 + i), "000000"), 1);
    EXPECT_EQ(recover(*prober, "13900002000", "000000"), 4) << "past its share";
    auto other = from(kOwner);
    EXPECT_EQ(recover(*other, "13900002000", "000000"), 1) << "another address is answered";
    advanceClock(1min);
    EXPECT_EQ(recover(*prober, "13900002000", "000000"), 1) << "the rate refills on the servers' clock";
}

class SmallCodeShares : public AbuseLimitsTest {
protected:
    void configure(ServerConfig& config) override {
        // The base override must be called explicitly, or the raised frame limit would be lost and
        // the flood could hit that first.
        AbuseLimitsTest::configure(config);
        config.maxCodeRequests = 30;
        config.maxCodesPerAddress = 10;
        // High enough for all 200 requests to pass the rate, so that the caps on stored codes are
        // what the test meets.
        config.codeRequests = {1000, 1000};
    }
};

// A flood of code requests from one address crowds out only its own codes.
TEST_F(SmallCodeShares, OneAddressFloodLeavesAnotherAddressCodeValid) {
    auto owner = from(kOwner);
    guestLogin(*owner, "binder");
    // Requested before the flood, so this is the oldest code of all. With 200 requests against a
    // total of 30, dropping the oldest regardless of address would lose it.
    requestCode(*owner, "13900000005", 2);
    auto flood = from(kAttacker);
    for (int i = 0; i < 200; ++i)
        requestCode(*flood, "1380000" + std::to_string(1000 + i), 1);
    EXPECT_EQ(recover(*flood, "13800001000", kSmsCode), 1) << "its own oldest code made room";
    EXPECT_EQ(bindPhone(*owner, "13900000005", kSmsCode, "rightpw5").errorcode(), 0);
}

TEST_F(AbuseLimitsTest, CodeRequestsHaveAQuotaPerAddress) {
    auto flood = from(kAttacker);
    for (int i = 0; i < config_.codeRequests.burst; ++i)
        requestCode(*flood, "1380000" + std::to_string(1000 + i), 1);
    requestCode(*flood, "13800009999", 1);  // answered like the others, but no code waits for it
    // kSmsCode is the configured code, so 1 here means that none was stored for this number,
    // although the request itself was answered normally.
    EXPECT_EQ(recover(*flood, "13800009999", kSmsCode), 1);
    auto owner = from(kOwner);
    requestCode(*owner, "13800009999", 1);
    EXPECT_EQ(recover(*owner, "13800009999", kSmsCode), 3) << "the code verified; the number is not bound";
}

TEST_F(AbuseLimitsTest, NewGuestsHaveARatePerAddress) {
    const int burst = config_.guestRegistrations.burst;
    for (int i = 0; i < burst; ++i)
        ASSERT_EQ(registerGuest(kAttacker, "flood-" + std::to_string(i)), 0) << i;
    // A new account past the burst gets 9, while flood-0 on the next line needs no new
    // registration and passes.
    EXPECT_EQ(registerGuest(kAttacker, "flood-more"), 9);
    EXPECT_EQ(registerGuest(kAttacker, "flood-0"), 0) << "a known guest still comes in";
    EXPECT_EQ(registerGuest(kOwner, "someone-else"), 0) << "another address registers";
    // The time for one registration to refill, rounded up past the integer division: at 7 per
    // minute, 60 / 7 + 1 gives 9 s, just over the 8.6 s needed.
    advanceClock(std::chrono::seconds(60 / config_.guestRegistrations.perMinute + 1));
    EXPECT_EQ(registerGuest(kAttacker, "flood-more"), 0) << "the rate refills on the servers' clock";
}

}  // namespace
}  // namespace servers::test

namespace servers::test {
namespace {

TEST_F(AbuseLimitsTest, RefusedTriesAreLoggedAsACountPerInterval) {
    bindOwner("13900000009", "rightpw9");
    // Created after bindOwner so that lines logged during the setup are not counted.
    engine::LogCapture log;
    auto client = from(kAttacker);
    // The clock stands still during these 30 tries, hence the "0 s" in the line expected below.
    for (int i = 0; i < 30; ++i)
        accountLogin(*client, "13900000009", "wrongpw9");
    const auto lines = std::count(log.text().begin(), log.text().end(), '\n');
    EXPECT_LT(lines, 3) << "no line per refused try:\n" << log.text();
    advanceClock(config_.refusalLogInterval);
    // This try comes after the interval and is not part of the expected count, which stays at 30.
    // That count takes in the wrong passwords as well, freeFailures + 1 of them.
    accountLogin(*client, "13900000009", "wrongpw9");
    EXPECT_TRUE(log.contains("logon: account logins: 30 refused in 0 s (")) << log.text();
    EXPECT_TRUE(log.contains(std::to_string(config_.passwordThrottle.freeFailures + 1) + " wrong password"))
        << log.text();
}

}  // namespace
}  // namespace servers::test
