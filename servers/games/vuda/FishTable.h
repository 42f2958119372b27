#pragma once
// The fishing table on the game port: the players the game login admits into a "by" room sit at one
// FishGame, whose coins are the accounts' (every shot in flight journaled) and whose fish follow the
// servers' clock.
#include <functional>
#include <memory>

#include "servers/Tasks.h"
#include "servers/games/TableHost.h"
#include "servers/games/vuda/FishGame.h"

namespace servers {

class FishWallet : public JournalWallet<fish::Wallet> {
public:
    using JournalWallet::JournalWallet;
    bool settle(std::int64_t round, std::int64_t userId, std::int64_t credit, int fishCaught) override {
        std::function<void(Account&)> counted;
        if (fishCaught > 0)
            counted = [fishCaught](Account& account) {
                addTaskProgress(account, TaskId::FishCaught, fishCaught);
            };
        return journal_.settle(round, {{userId, credit, counted}});
    }
    void refund(std::int64_t round) override { journal_.refund(round); }
};

class FishTable : public TableHost<fish::FishGame, FishWallet> {
public:
    FishTable(GameServices& services, fish::FishSettings settings = {});

    void message(const GamePlayer& player, std::uint16_t main, std::uint16_t sub,
                 const std::string& body) override;
    void coinsChanged(const GamePlayer& player) override;

    // For tests, from any thread: the job runs on the table's strand before the next tick's steps.
    using Job = TableJob;
    void post(Job job) { postJob(0, std::move(job)); }

private:
    std::unique_ptr<fish::FishGame> makeGame(const Room* room) override;
    // The cannon ladder is measured from the player's room's base bet.
    void enter(fish::FishGame& game, const GamePlayer& player, const Account& account) override;

    fish::FishSettings settings_;
};

// The fishing rooms' table, with settings of its own (tests); by default the environment's knobs.
GameFactory fishTableFactory(fish::FishSettings settings = fish::FishSettings::fromEnvironment());

}  // namespace servers
