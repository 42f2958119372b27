#pragma once
// The bull table on the game port: the players the game login admits into a "brnn" room sit at one
// BullGame, whose coins are the accounts' and whose rounds follow the servers' clock.
#include <asio/steady_timer.hpp>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "servers/BullGame.h"
#include "servers/GameTable.h"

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

    // For tests, from any thread: the job runs on the servers' thread before the next tick's steps
    // (ServerSuite::tick() runs one at once). Knobs: scriptDeal, forceCode, dropNextReply, forcePhase.
    using Job = std::function<void(bull::BullGame&, bull::TimePoint now)>;
    void post(Job job);

private:
    class StoreWallet : public bull::Wallet {
    public:
        explicit StoreWallet(Store& store) : store_(store) {}
        std::int64_t coins(std::int64_t userId) const override;
        bool add(std::int64_t userId, std::int64_t delta) override;
        void roundPlayed(std::int64_t userId) override;

    private:
        Store& store_;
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
