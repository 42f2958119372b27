#pragma once
// The fishing table on the game port: the players the game login admits into a "by" room sit at one
// FishGame, whose coins are the accounts' (every shot in flight journaled) and whose fish follow the
// servers' clock.
#include <asio/steady_timer.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "servers/GameTable.h"
#include "servers/StakeJournal.h"
#include "servers/games/vuda/FishGame.h"

namespace servers {

class FishTable : public GameTable {
public:
    FishTable(GameServices& services, fish::FishSettings settings = {});
    ~FishTable() override;

    void playerEntered(const GamePlayer& player) override;
    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;
    void playerLeft(const GamePlayer& player) override;
    void tick() override;

    // For tests, from any thread: the job runs on the servers' thread before the next tick's steps.
    using Job = std::function<void(fish::FishGame&, fish::TimePoint now)>;
    void post(Job job);

private:
    class StoreWallet : public fish::Wallet {
    public:
        explicit StoreWallet(Store& store) : store_(store), journal_(store, "by") {}
        std::int64_t coins(std::int64_t userId) const override;
        std::int64_t newRound() override { return journal_.newRound(); }
        bool stake(std::int64_t round, std::int64_t userId, int chair, std::int64_t amount) override;
        bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit) override;
        void refund(std::int64_t round) override { journal_.refund(round); }

    private:
        Store& store_;
        StakeJournal journal_;
    };

    void arm();
    void send(std::int64_t userId, MessagePair pair, const std::string& body);

    GameServices services_;
    StoreWallet wallet_;
    fish::FishGame game_;
    std::map<std::int64_t, GamePlayer> players_;
    asio::steady_timer ticker_;
    std::mutex jobsMutex_;
    std::vector<Job> jobs_;
};

// The fishing rooms' table, with settings of its own (tests); by default the environment's knobs.
GameFactory fishTableFactory(fish::FishSettings settings = fish::FishSettings::fromEnvironment());

}  // namespace servers
