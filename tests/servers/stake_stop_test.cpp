// A hall-server process stopped at each phase of a bull round, by SIGKILL and by SIGTERM: when it comes
// back, every player who bet has the coins from before the round or those after its settlement, never
// the stake short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "ServerFixture.h"
#include "ServerProcess.h"
#include "brnn_message.pb.h"

namespace servers::test {
namespace {

namespace pb = brnn::message;

constexpr std::int64_t kStake = 10000;
constexpr int kPlayers = 3;

// The phases in the order a round passes through them; the test waits for the frame that marks the
// phase before it sends the signal.
enum class StopAt { Betting, Closed, Dealt, Settled };

struct StopCase {
    const char* name;
    StopAt at;
    int signal;
};
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

struct Player {
    std::string account;
    std::unique_ptr<TestClient> logon;
    std::unique_ptr<TestClient> game;
    std::int64_t before = 0;  // coins at the table before the round
    int area = 0;
    // Stays empty if the hands never reached this player, which is different from a rate of 0.
    std::optional<int> winRate;          // of its area, once the hands were shown
    std::optional<std::int64_t> settled;  // its coins in the settlement push
};

common::message::ReplyPlayerDetailInfo guest(TestClient& logon, const std::string& account) {
    logon::message::RequestFastRegister request;
    request.set_account(account);
    request.set_machineid(account);
    request.set_loginpass(kDefaultPassword);
    logon.send(0, 0, request);
    return logon.expect<common::message::ReplyPlayerDetailInfo>(0, 0);
}

// Takes in what a frame of the round tells about the player's result.
void note(Player& player, const Frame& frame) {
    if (frame.main != 150) return;
    if (frame.sub == 103) {
        // The hands are indexed by bet area, so the list must be longer than the player's area
        // before its entry is read.
        pb::ServerMessageSendCardsInfo cards;
        if (cards.ParseFromString(frame.body) && cards.cards_size() > player.area)
            player.winRate = cards.cards(player.area).winrate();
    } else if (frame.sub == 104) {
        pb::ServerMessageSettlementResult result;
        if (result.ParseFromString(frame.body)) player.settled = result.score();
    }
}

// Reads the player's frames until one of this sub arrives (true) or the connection ends.
bool readUntil(Player& player, int sub, bool last = false) {
    // Frames that are passed over are noted as well, so a result that arrives while waiting for
    // something else is not lost. With last set, a frame of the right sub only counts if it
    // carries the islast mark; earlier ones are read past.
    while (auto frame = player.game->next()) {
        note(player, *frame);
        if (frame->main != 150 || frame->sub != sub) continue;
        if (!last) return true;
        pb::ServerMessageOutGivingBetInfo info;
        if (info.ParseFromString(frame->body) && info.islast()) return true;
    }
    return false;
}

// The open stakes the journal holds, read from the database file as the stopped server left it.
int openStakes(const std::filesystem::path& dataDir) {
    sqlite3* db = nullptr;
    // Stays -1 if the file cannot be opened or queried, so a failed read is never taken for an
    // empty journal. Opening read-only also keeps SQLite from creating a missing file.
    int count = -1;
    const auto file = (dataDir / "accounts.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM open_stakes", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    // SQLite wants the handle closed even when the open failed, and closing a null handle does
    // nothing.
    sqlite3_close(db);
    return count;
}

class StakeStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(StakeStop, LeavesTheCoinsOfBeforeTheRoundOrAfterItsSettlement) {
    std::random_device random;
    // The random suffix keeps runs apart, so that none starts with the accounts or stakes of
    // another.
    const auto dataDir = std::filesystem::temp_directory_path() / ("hc-stop-" + std::to_string(random()));
    std::vector<Player> players(kPlayers);
    {
        // The block confines the first process: it is gone before the second one starts on the
        // same directory.
        ServerProcess server(dataDir, {"--quick-rounds"});
        for (int i = 0; i < kPlayers; ++i) {
            auto& p = players[i];
            p.account = std::string("stop-") + GetParam().name + "-" + std::to_string(i);
            p.area = i % 4;
            p.logon = std::make_unique<TestClient>(server.logonPort);
            const auto record = guest(*p.logon, p.account);
            ASSERT_EQ(record.errorcode(), 0);
            p.game = std::make_unique<TestClient>(server.gamePort);
            common::message::LoginByUserIDRequest login;
            login.set_userid(record.userid());
            login.set_password(std::to_string(record.lottery()));
            login.set_kindid(1);
            login.set_serverid(101);
            login.set_machineid(p.account);
            p.game->send(151, 0, login);
            const auto entered = p.game->expect<common::message::ReplyPlayerDetailInfo>(151, 0);
            ASSERT_EQ(entered.errorcode(), 0);
            p.before = entered.score();
        }
        // The players are served one after another. Frames for the others wait on their own
        // connections until their turn comes.
        for (auto& p : players) {
            ASSERT_TRUE(readUntil(p, 101)) << "betting opens";
            pb::ClientMessageRequestAddBet bet;
            bet.set_betarea(std::to_string(p.area));
            bet.set_singlescore(kStake);
            p.game->send(150, 1, bet);
            pb::ServerMessageReplyAddBet reply;
            while (auto frame = p.game->next()) {
                note(p, *frame);
                if (frame->main == 150 && frame->sub == 1) {
                    ASSERT_TRUE(reply.ParseFromString(frame->body));
                    break;
                }
            }
            ASSERT_EQ(reply.errorcode(), 0) << "the stake is taken";
        }
        // Every player reads up to the marking frame, so the server has surely reached the phase
        // for all of them when the signal goes out. For Betting the accepted stakes are enough.
        for (auto& p : players) {
            switch (GetParam().at) {
                case StopAt::Betting:
                    break;
                case StopAt::Closed:
                    ASSERT_TRUE(readUntil(p, 102, true));
                    break;
                case StopAt::Dealt:
                    ASSERT_TRUE(readUntil(p, 103));
                    break;
                case StopAt::Settled:
                    ASSERT_TRUE(readUntil(p, 104));
                    break;
            }
        }
        server.kill(GetParam().signal);
        // Whatever the server still sent before it went tells the result the players may have.
        for (auto& p : players) {
            // Reads until the connection ends. The round may have moved on between the marking
            // frame and the signal, and hands or a settlement sent in that time change which coins
            // are acceptable below.
            while (auto frame = p.game->next())
                note(p, *frame);
        }
    }

    bool dealt = false;
    for (const auto& p : players)
        dealt = dealt || p.winRate;
    // After SIGTERM no stake may remain open, whatever the phase. After SIGKILL the three stakes
    // must still be in the journal if no player saw the hands; once hands were shown the count is
    // left open, as the settlement may or may not have cleared them.
    if (GetParam().signal == SIGTERM) {
        EXPECT_EQ(openStakes(dataDir), 0) << "a clean stop gives the round's stakes back itself";
    } else if (!dealt) {
        EXPECT_EQ(openStakes(dataDir), kPlayers) << "the stakes taken are journaled";
    }

    ServerProcess again(dataDir);
    for (auto& p : players) {
        auto logon = std::make_unique<TestClient>(again.logonPort);
        const auto coins = guest(*logon, p.account).score();
        // The settlement push is taken as it stands. Without one the result is worked out from the
        // hands: a rate of 2 on the stake of 10000 gives the coins before plus 20000. With
        // neither, only the coins before the round are accepted.
        std::optional<std::int64_t> after = p.settled;
        if (!after && p.winRate) after = p.before + kStake * *p.winRate;
        if (after && coins == *after) continue;
        EXPECT_EQ(coins, p.before) << p.account << ": neither the coins before the round nor after it"
                                   << (after ? " (" + std::to_string(*after) + ")" : std::string());
    }
    // The second process is stopped first, since it works on the files in this directory.
    again.kill(SIGTERM);
    std::filesystem::remove_all(dataDir);
}

// Each of the four phases is run with both signals. The names also become part of the guest
// accounts, so the cases use different ones.
INSTANTIATE_TEST_SUITE_P(Phases, StakeStop,
                         ::testing::Values(StopCase{"KillWhileBetting", StopAt::Betting, SIGKILL},
                                           StopCase{"KillAfterTheLastBet", StopAt::Closed, SIGKILL},
                                           StopCase{"KillWhileDealt", StopAt::Dealt, SIGKILL},
                                           StopCase{"KillAfterSettling", StopAt::Settled, SIGKILL},
                                           StopCase{"StopWhileBetting", StopAt::Betting, SIGTERM},
                                           StopCase{"StopAfterTheLastBet", StopAt::Closed, SIGTERM},
                                           StopCase{"StopWhileDealt", StopAt::Dealt, SIGTERM},
                                           StopCase{"StopAfterSettling", StopAt::Settled, SIGTERM}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace servers::test
