#pragma once
// The hold'em tables on the game port: one HoldemGame per "texas" room, whose chips are staked from the
// accounts' coins through the stake journal and whose hands follow the servers' clock.
#include <functional>
#include <memory>

#include "servers/games/TableHost.h"
#include "servers/games/dz/HoldemGame.h"

namespace servers {

class HoldemWallet : public JournalWallet<holdem::Wallet> {
public:
    using JournalWallet::JournalWallet;
    bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit) override {
        return journal_.settle(round, {{userId, credit, nullptr}});
    }
    bool spend(std::int64_t userId, std::int64_t amount) override;
};

class HoldemTable : public TableHost<holdem::HoldemGame, HoldemWallet> {
public:
    HoldemTable(GameServices& services, holdem::HoldemSettings settings = {});

    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;

    // For tests, from any thread: the job runs on the table's strand, on the table of the room, before
    // the next tick's steps. Knobs: stackDeck, seatNextAt, scriptBot, forceCode, dropNextReply.
    using Job = std::function<void(holdem::HoldemGame&)>;
    void post(int serverId, Job job) {
        postJob(serverId, [job = std::move(job)](holdem::HoldemGame& game, TimePoint) { job(game); });
    }

private:
    std::unique_ptr<holdem::HoldemGame> makeGame(const Room* room) override;
    void enter(holdem::HoldemGame& game, const GamePlayer& player, const Account& account) override;

    holdem::HoldemSettings settings_;
};

// The factory ServerSuite registers for the hold'em rooms.
GameFactory holdemTableFactory(holdem::HoldemSettings settings = holdem::HoldemSettings::fromEnvironment());

}  // namespace servers
