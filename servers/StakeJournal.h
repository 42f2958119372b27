#pragma once
// The coins a game table holds between a player's stake and the round's settlement, kept so that no
// stop of the server loses them. Every table that takes coins into play goes through one of these:
//
//   StakeJournal journal(store, "brnn");
//   const auto round = journal.newRound();
//   journal.stake(round, userId, area, amount);     // debit and journal entry, one transaction
//   journal.settle(round, {{userId, credit, ...}});  // every credit and the round's close, one transaction
//
// A stake is either still open or settled, never half of each: the server refunds the stakes left open
// when it starts (a kill) and when it stops cleanly (ServerSuite::stop), so every player has the coins
// from before the round or those after its settlement. `area` is the table's own slot for a stake: a bet
// area, a seat's chips in the pot, a shot in flight, a win not yet paid.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "servers/Store.h"

namespace servers {

class StakeJournal {
public:
    StakeJournal(Store& store, std::string game) : store_(store), game_(std::move(game)) {}

    // An id for the round whose stakes follow; unique for the life of the store.
    std::int64_t newRound() { return ++lastRound_; }

    // Takes the stake from the player's coins. False (nothing changed) when the coins do not cover it or
    // the write failed.
    bool stake(std::int64_t round, std::int64_t userId, int area, std::int64_t amount);

    struct Payout {
        std::int64_t userId = 0;
        std::int64_t credit = 0;  // the stake back with the win, or what is left of it; may be negative
        std::function<void(Account&)> also = nullptr;  // more changes to keep with it (task progress)
    };
    // Pays the round's results and closes its stakes in one transaction. Coins never go below 0. False
    // (nothing changed, the stakes stay open for the refund) when the write failed.
    bool settle(std::int64_t round, const std::vector<Payout>& payouts);

    // Gives the round's open stakes back now (a round called off).
    void refund(std::int64_t round);

    const std::string& game() const { return game_; }

private:
    Store& store_;
    std::string game_;
    std::int64_t lastRound_ = 0;
};

}  // namespace servers
