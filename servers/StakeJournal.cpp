/*
 * Passes one game's stakes, settlements and refunds to the shared store under the game's name, and
 * turns a StoreError into a log line, so that none reaches the game table.
 */
#include "servers/StakeJournal.h"

#include "engine/base/Log.h"

namespace servers {

// The check here refuses unknown or short players without a log line. The store checks again under
// its lock, since the coins can change in between. True means debited in memory and queued for the
// database.
bool StakeJournal::stake(std::int64_t round, std::int64_t userId, int area, std::int64_t amount) {
    const auto account = store_.find(userId);
    if (!account || amount <= 0 || account->score < amount) return false;
    try {
        store_.stake({game_, round, userId, area, amount});
    } catch (const StoreError& e) {
        HC_LOG(Error) << game_ << ": a stake of user " << userId << " not kept: " << e.what();
        return false;
    }
    return true;
}

bool StakeJournal::settle(std::int64_t round, const std::vector<Payout>& payouts) {
    std::vector<Credit> credits;
    credits.reserve(payouts.size());
    for (const auto& payout : payouts)
        credits.push_back({payout.userId, payout.credit, payout.also});
    try {
        store_.settleRound(game_, round, credits);
    } catch (const StoreError& e) {
        HC_LOG(Error) << game_ << ": the results of round " << round << " not kept: " << e.what();
        return false;
    }
    return true;
}

void StakeJournal::refund(std::int64_t round) {
    try {
        for (const auto& [userId, coins] : store_.refundStakes(game_, round))
            HC_LOG(Info) << game_ << ": " << coins << " coins of round " << round << " given back to user " << userId;
    } catch (const StoreError& e) {
        HC_LOG(Error) << game_ << ": the stakes of round " << round << " not given back: " << e.what();
    }
}

}  // namespace servers
