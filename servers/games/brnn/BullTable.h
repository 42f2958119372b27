#pragma once
// The bull table on the game port: the players the game login admits into a "brnn" room sit at one
// BullGame, whose coins are the accounts' and whose rounds follow the servers' clock.
#include <functional>
#include <memory>
#include <vector>

#include "servers/games/TableHost.h"
#include "servers/games/brnn/BullGame.h"

namespace servers {

// Stakes and results through the journal, so that no stop of the server loses a bet.
class BullWallet : public JournalWallet<bull::Wallet> {
public:
    using JournalWallet::JournalWallet;
    bool add(std::int64_t userId, std::int64_t delta) override;
    bool settle(std::int64_t round, const std::vector<bull::Payout>& payouts) override;
};

class BullTable : public TableHost<bull::BullGame, BullWallet> {
public:
    BullTable(GameServices& services, bull::BullSettings settings = {});

    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;

    // For tests, from any thread: the job runs on the table's strand before the next tick's steps
    // (ServerSuite::tick() runs one at once). Knobs: scriptDeal, forceCode, dropNextReply, forcePhase.
    using Job = TableJob;
    void post(Job job) { postJob(0, std::move(job)); }

private:
    std::unique_ptr<bull::BullGame> makeGame(const Room* room) override;

    bull::BullSettings settings_;
};

// The factory ServerSuite registers for the bull rooms.
GameFactory bullTableFactory(bull::BullSettings settings = {});

}  // namespace servers
