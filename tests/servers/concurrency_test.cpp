// Many players at once on the servers' thread pool: stakes at a table and record changes at the hall
// come in side by side for the same accounts, pipelined without waiting. Every request is answered, in
// the order sent, and the coins add up: a table that only ever pays the stakes back leaves every
// account with the coins it started with, whatever ran on which thread.
#include <gtest/gtest.h>

#include <asio/steady_timer.hpp>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "ServerFixture.h"
#include "servers/Router.h"
#include "servers/StakeJournal.h"

namespace servers::test {
namespace {

constexpr int kBull = 1;  // its rooms are served by the table under test
constexpr int kPlayers = 24;
constexpr int kRequestsEach = 60;
constexpr std::int64_t kStake = 100;

// Takes a stake for every (150, 1) and answers (150, 1) with "1" or "0"; every few milliseconds it
// settles its round by paying each stake back, so no coin is ever won or lost.
class RefundingTable : public GameTable {
public:
    explicit RefundingTable(GameServices& services)
        : services_(services), journal_(services.store, "refunding"), ticker_(services.strand) {
        round_ = journal_.newRound();
        arm();
    }

    void playerEntered(const GamePlayer& player) override { players_[player.userId] = player; }
    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub, const std::string&) override {
        if (main != 150 || sub != 1) throw BadRequest("not a stake");
        const bool taken = journal_.stake(round_, player.userId, 0, kStake);
        if (taken) staked_[player.userId] += kStake;
        player.send(150, 1, taken ? "1" : "0");
    }
    void playerLeft(const GamePlayer& player) override { players_.erase(player.userId); }
    void tick() override {
        std::vector<StakeJournal::Payout> payouts;
        for (const auto& [userId, amount] : staked_)
            payouts.push_back({userId, amount, nullptr});
        if (!journal_.settle(round_, payouts)) return;
        staked_.clear();
        round_ = journal_.newRound();
    }

private:
    void arm() {
        ticker_.expires_after(std::chrono::milliseconds(3));
        ticker_.async_wait([this](const std::error_code& error) {
            if (error) return;
            tick();
            arm();
        });
    }

    GameServices services_;
    StakeJournal journal_;
    asio::steady_timer ticker_;
    std::int64_t round_ = 0;
    std::map<std::int64_t, std::int64_t> staked_;
    std::map<std::int64_t, GamePlayer> players_;
};

class ConcurrencyTest : public ServerFixture {
protected:
    void configure(ServerConfig& config) override {
        config.ioThreads = 4;
        config.guestRegistrations = {};  // every player registers from loopback
    }
    void prepare(ServerSuite& suite) override {
        suite.registerGame(kBull, [](GameServices& services) { return std::make_shared<RefundingTable>(services); });
    }

    std::int64_t totalCoins() {
        Store store(dataDir_);
        store.open();
        std::int64_t total = 0;
        for (const auto& account : store.accounts())
            total += account->score;
        EXPECT_TRUE(store.openStakes().empty());
        return total;
    }
};

// One player: a hall connection changing the avatar and a game connection staking, each sending all
// its requests before reading, both at once.
void play(std::uint16_t logonPort, std::uint16_t gamePort, int index,
          std::atomic<int>& faults, std::mutex& mutex, std::vector<std::string>& notes) {
    auto note = [&](const std::string& text) {
        ++faults;
        std::lock_guard lock(mutex);
        notes.push_back("player " + std::to_string(index) + ": " + text);
    };
    TestClient logon(logonPort);
    logon::message::RequestFastRegister registration;
    registration.set_account("pool-" + std::to_string(index));
    registration.set_machineid("pool-" + std::to_string(index));
    registration.set_gender(2);
    registration.set_faceid(1);
    registration.set_loginpass(kDefaultPassword);
    logon.send(0, 0, registration);
    const auto record = logon.expect<common::message::ReplyPlayerDetailInfo>(0, 0);
    if (record.errorcode() != 0) return note("no login");

    TestClient game(gamePort);
    common::message::LoginByUserIDRequest entry;
    entry.set_password(std::to_string(record.lottery()));
    entry.set_userid(record.userid());
    entry.set_kindid(kBull);
    entry.set_serverid(101);
    entry.set_machineid("pool-" + std::to_string(index));
    game.send(151, 0, entry);
    if (game.expect<common::message::ReplyPlayerDetailInfo>(151, 0).errorcode() != 0) return note("no entry");

    std::thread hall([&] {
        for (int i = 0; i < kRequestsEach; ++i) {
            logon::message::RequestModifyUserInfo change;
            change.set_gender(2);
            change.set_faceid(1 + i % 3);
            logon.send(1, 3, change);
        }
        for (int i = 0; i < kRequestsEach; ++i) {
            if (logon.expect<logon::message::ReplyModifyResult>(1, 3).errorcode() != 0) note("a change refused");
        }
    });
    for (int i = 0; i < kRequestsEach; ++i)
        game.sendEmpty(150, 1);
    int taken = 0;
    for (int i = 0; i < kRequestsEach; ++i) {
        auto answer = game.expectFrame(150, 1);
        if (!answer) {
            note("stake " + std::to_string(i) + " unanswered");
            break;
        }
        taken += answer->body == "1";
    }
    hall.join();
    if (taken == 0) note("no stake taken");
}

TEST_F(ConcurrencyTest, StakesAndRecordChangesSideBySideKeepEveryCoin) {
    std::atomic<int> faults{0};
    std::mutex mutex;
    std::vector<std::string> notes;
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i)
        players.emplace_back([&, i] { play(ports_.logon, ports_.game, i, faults, mutex, notes); });
    for (auto& player : players)
        player.join();
    EXPECT_EQ(faults.load(), 0) << (notes.empty() ? std::string() : notes.front());

    // A clean stop gives back what the last round still held.
    stopServers();
    EXPECT_EQ(totalCoins(), kPlayers * ServerConfig{}.guestStartScore);
}

}  // namespace
}  // namespace servers::test
