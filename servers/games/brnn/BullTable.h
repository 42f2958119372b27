#pragma once
// The bull table on the game port: the players the game login admits into a "brnn" room sit at one
// BullGame, whose coins are the accounts' and whose rounds follow the servers' clock.
#include <asio/steady_timer.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "servers/games/brnn/BullGame.h"
#include "servers/GameTable.h"
#include "servers/StakeJournal.h"

namespace servers {

class BullTable : public GameTable {
public:
    BullTable(GameServices& services, bull::BullSettings settings = {});
    ~BullTable() override;

    void playerEntered(const GamePlayer& player) override;
    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;
    void playerLeft(const GamePlayer& player) override;
    void tick() override;

    // For tests, from any thread: the job runs on the table's strand before the next tick's steps
    // (ServerSuite::tick() runs one at once). Knobs: scriptDeal, forceCode, dropNextReply, forcePhase.
    using Job = std::function<void(bull::BullGame&, bull::TimePoint now)>;
    void post(Job job);

private:
    // Stakes and results through the journal, so that no stop of the server loses a bet.
    class StoreWallet : public bull::Wallet {
    public:
        explicit StoreWallet(Store& store) : store_(store), journal_(store, "brnn") {}
        std::int64_t coins(std::int64_t userId) const override;
        bool add(std::int64_t userId, std::int64_t delta) override;
        std::int64_t newRound() override { return journal_.newRound(); }
        bool stake(std::int64_t round, std::int64_t userId, int area, std::int64_t amount) override;
        bool settle(std::int64_t round, const std::vector<bull::Payout>& payouts) override;

    private:
        Store& store_;
        StakeJournal journal_;
    };

    void arm();
    void send(std::int64_t userId, MessagePair pair, const std::string& body);

    GameServices services_;
    StoreWallet wallet_;
    bull::BullGame game_;
    std::map<std::int64_t, GamePlayer> players_;
    asio::steady_timer ticker_;
    std::mutex jobsMutex_;
    std::vector<Job> jobs_;
};

// The factory ServerSuite registers for the bull rooms.
GameFactory bullTableFactory(bull::BullSettings settings = {});

}  // namespace servers
