#include "servers/StakeJournal.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"

namespace servers {

bool StakeJournal::stake(std::int64_t round, std::int64_t userId, int area, std::int64_t amount) {
    const Account* account = store_.find(userId);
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
    // One changed copy per account, whatever the number of payouts it has.
    std::map<std::int64_t, Account> changed;
    for (const auto& payout : payouts) {
        auto it = changed.find(payout.userId);
        if (it == changed.end()) {
            const Account* account = store_.find(payout.userId);
            if (!account) continue;
            it = changed.emplace(payout.userId, *account).first;
        }
        Account& account = it->second;
        account.score = std::max<std::int64_t>(0, account.score + payout.credit);
        if (payout.also) payout.also(account);
    }
    std::vector<Account> accounts;
    accounts.reserve(changed.size());
    for (auto& [id, account] : changed)
        accounts.push_back(std::move(account));
    try {
        store_.settleRound(game_, round, accounts);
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
