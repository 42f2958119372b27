/*
 * Drives running servers over client connections into situations outside normal play: bytes they
 * cannot accept, a stop and start over the same data directory, an accounts file that does not
 * parse, and the text they write to the log. A bad-input case sends raw bytes on one connection
 * and uses two others to see that service goes on. The restart cases call stopServers and
 * startServers themselves, and dataDir_ is what the two runs share. The secrets case walks one
 * account through its logins and password changes while the log is captured, and searches the
 * capture after the stop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ServerFixture.h"
#include "engine/base/Log.h"
#include "support/CaseNames.h"

namespace servers::test {
namespace {

// Encodes a frame without a body, then overwrites its first four bytes with the given length,
// highest byte first. A length of 2 * 1024 * 1024 is 0x00200000 and becomes the bytes 00 20 00 00,
// so the frame announces far more than is sent.
std::string header(std::uint32_t length, std::uint16_t main, std::uint16_t sub) {
    return encodeFrame(main, sub, "")
        .replace(0, 4,
                 std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                             static_cast<char>(length >> 8), static_cast<char>(length)});
}

std::string flood() {
    std::string bytes;
    // Joining the frames into one string lets a single sendRaw push all thousand without reading
    // an answer in between.
    for (int i = 0; i < 1000; ++i)
        bytes += encodeFrame(100, 0, "");
    return bytes;
}

struct BadInput {
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name and not a
// dump of the struct.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

class BadInputTest : public ServerFixture, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, ClosesThatConnectionAndServesEveryoneElse) {
    // The bystander logs in before the bad bytes and the newcomer after them, so both an existing
    // session and a fresh login are checked.
    auto bystander = connectLogon();
    guestLogin(*bystander, "bystander");
    auto bad = connectLogon();
    bad->sendRaw(GetParam().bytes);
    EXPECT_TRUE(bad->closedByServer());

    bystander->sendEmpty(1, 0);
    EXPECT_EQ(bystander->expect<logon::message::ReplyUserInfo>(1, 0).errorcode(), 0);
    auto newcomer = connectLogon();
    EXPECT_EQ(guestLogin(*newcomer, "newcomer").errorcode(), 0);
}

// The undecodable body announces a length-delimited field of five bytes (0a 05) and supplies two.
// Its literal is split because "\x05ab" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest,
                         ::testing::Values(BadInput{"OversizeFrame", header(2 * 1024 * 1024, 0, 0)},
                                           BadInput{"UnknownPair", encodeFrame(55, 55, "")},
                                           BadInput{"UnusedLoginByUserId", encodeFrame(0, 1, "")},
                                           BadInput{"UndecodableBody", encodeFrame(0, 0,
                                                                                   "\x0a\x05"
                                                                                   "ab")},
                                           BadInput{"Flood", flood()}),
                         [](const auto& test) { return std::string(test.param.name); });

class RestartTest : public ServerFixture {};

TEST_F(RestartTest, CoinsAndBoundPhonesSurviveARestart) {
    std::int64_t userId = 0;
    std::int64_t coins = 0;
    {
        // The block ends this connection before the servers stop; only the id and the coins are
        // carried over.
        auto client = connectLogon();
        userId = guestLogin(*client, "restart-device").userid();
        client->sendEmpty(2, 2);
        client->expect<logon::message::ReplyUserSignInResult>(2, 2);
        requestCode(*client, "13100000005", 2);
        EXPECT_EQ(bindPhone(*client, "13100000005", kSmsCode, "keepme12").errorcode(), 0);
        client->sendEmpty(1, 0);
        coins = client->expect<logon::message::ReplyUserInfo>(1, 0).score();
    }
    // The sign-in and the phone binding together account for the 5500 coins above the start score.
    EXPECT_EQ(coins, config_.guestStartScore + 500 + 5000);
    stopServers();

    for (const auto& entry : std::filesystem::directory_iterator(dataDir_)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream stored;
        stored << file.rdbuf();
        EXPECT_EQ(stored.str().find("keepme12"), std::string::npos) << entry.path();
    }

    startServers();
    auto guest = connectLogon();
    const auto again = guestLogin(*guest, "restart-device");
    EXPECT_EQ(again.userid(), userId);
    EXPECT_EQ(again.score(), coins);
    auto phone = connectLogon();
    EXPECT_EQ(accountLogin(*phone, "13100000005", "keepme12").userid(), userId);
    auto fresh = connectLogon();
    EXPECT_NE(guestLogin(*fresh, "new-after-restart").userid(), userId);
}

TEST_F(RestartTest, AnUnreadableOldAccountsFileStopsTheStartInsteadOfLosingAccounts) {
    stopServers();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the servers start.
    std::ofstream(dataDir_ / "accounts.json") << "{ not json";
    EXPECT_THROW(startServers(), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "accounts.json"));
}

class SecretsTest : public ServerFixture {};

TEST_F(SecretsTest, PasswordsAndCodesNeverReachTheLog) {
    engine::LogCapture log;
    auto client = connectLogon();
    const auto player = guestLogin(*client, "secret-device");
    requestCode(*client, "13200000006", 2);
    bindPhone(*client, "13200000006", "111111", "firstpw1");
    bindPhone(*client, "13200000006", kSmsCode, "firstpw1");
    auto recovery = connectLogon();
    requestCode(*recovery, "13200000006", 1);
    logon::message::RequestFindPass find;
    find.set_mobilephone("13200000006");
    find.set_verifycode(kSmsCode);
    find.set_newpass("secondpw2");
    recovery->send(0, 5, find);
    recovery->expect<logon::message::ReplyFindPass>(0, 5);
    accountLogin(*recovery, "13200000006", "wrongpw3");
    const auto relogged = accountLogin(*recovery, "13200000006", "secondpw2");
    auto game = connectGame();
    common::message::LoginByUserIDRequest entry;
    const auto ticket = std::to_string(relogged.lottery());
    entry.set_password(ticket);
    entry.set_userid(player.userid());
    entry.set_kindid(1);
    entry.set_serverid(101);
    entry.set_machineid("secret-device");
    game->send(151, 0, entry);
    EXPECT_EQ(game->expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode(), 0);
    stopServers();

    // Shows that the capture took in log lines at all; with an empty log the checks below would
    // pass without proving anything.
    EXPECT_TRUE(log.contains("logged in"));
    for (const char* secret : {kSmsCode, kDefaultPassword, "111111", "firstpw1", "secondpw2", "wrongpw3"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
    EXPECT_FALSE(log.contains(ticket));
}

}  // namespace
}  // namespace servers::test
