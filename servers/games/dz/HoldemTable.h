#pragma once
// The hold'em tables on the game port: one HoldemGame per "texas" room, whose chips are staked from the
// accounts' coins through the stake journal and whose hands follow the servers' clock.
#include <asio/steady_timer.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "servers/GameTable.h"
#include "servers/StakeJournal.h"
#include "servers/games/dz/HoldemGame.h"

namespace servers {

class HoldemTable : public GameTable {
public:
    HoldemTable(GameServices& services, holdem::HoldemSettings settings = {});
    ~HoldemTable() override;

    void playerEntered(const GamePlayer& player) override;
    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;
    void playerLeft(const GamePlayer& player) override;
    void tick() override;

    // For tests, from any thread: the job runs on the servers' thread, on the table of the room, before
    // the next tick's steps. Knobs: stackDeck, seatNextAt, scriptBot, forceCode, dropNextReply.
    using Job = std::function<void(holdem::HoldemGame&)>;
    void post(int serverId, Job job);

private:
    class StoreWallet : public holdem::Wallet {
    public:
        explicit StoreWallet(Store& store) : store_(store), journal_(store, "texas") {}
        std::int64_t coins(std::int64_t userId) const override;
        std::int64_t newRound() override { return journal_.newRound(); }
        bool stake(std::int64_t round, std::int64_t userId, int chair, std::int64_t amount) override;
        bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit) override;
        bool spend(std::int64_t userId, std::int64_t amount) override;

    private:
        Store& store_;
        StakeJournal journal_;
    };

    holdem::HoldemGame& gameOf(const Room& room);
    void arm();

    GameServices services_;
    holdem::HoldemSettings settings_;
    StoreWallet wallet_;
    std::map<int, std::unique_ptr<holdem::HoldemGame>> games_;  // by server id
    std::map<std::int64_t, GamePlayer> players_;
    asio::steady_timer ticker_;
    std::mutex jobsMutex_;
    std::vector<std::pair<int, Job>> jobs_;
};

// The factory ServerSuite registers for the hold'em rooms.
GameFactory holdemTableFactory(holdem::HoldemSettings settings = {});

}  // namespace servers
