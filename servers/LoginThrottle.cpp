#include "servers/LoginThrottle.h"

#include <algorithm>
#include <vector>

namespace servers {

bool LoginThrottle::allows(Table& table, const std::string& key, TimePoint now) {
    if (key.empty()) return true;
    auto it = table.find(key);
    if (it == table.end()) return true;
    if (now - it->second.lastFailure >= settings_.lockout) {
        table.erase(it);  // quiet for a whole window: forgiven
        return true;
    }
    return now >= it->second.retryAt;
}

void LoginThrottle::count(Table& table, const std::string& key, const Rule& rule, TimePoint now) {
    if (key.empty()) return;
    if (table.size() >= settings_.maxTracked) forgetOld(table, now);
    auto& entry = table[key];
    entry.lastFailure = now;
    ++entry.failures;
    if (rule.lockoutFailures > 0 && entry.failures >= rule.lockoutFailures) {
        entry.retryAt = now + settings_.lockout;
        entry.failures = 0;  // after the window, the count starts again
        return;
    }
    if (entry.failures <= rule.freeFailures) return;
    const int doublings = std::min(entry.failures - rule.freeFailures - 1, 20);
    entry.retryAt = now + std::min<std::chrono::seconds>(settings_.firstDelay * (1LL << doublings), rule.maxDelay);
}

bool LoginThrottle::begin(const std::string& account, const std::string& address, TimePoint now) {
    const std::string pair = account.empty() || address.empty() ? std::string() : account + '\n' + address;
    // All three are looked at, so that no entry is left stale by a short-circuit.
    const bool byPair = allows(pairs_, pair, now);
    const bool byAccount = allows(accounts_, account, now);
    const bool byAddress = allows(addresses_, address, now);
    if (!byPair || !byAccount || !byAddress) return false;
    count(pairs_, pair, {settings_.freeFailures, settings_.lockoutFailures, settings_.lockout}, now);
    count(accounts_, account, {settings_.accountFreeFailures, 0, settings_.accountMaxDelay}, now);
    count(addresses_, address, {settings_.addressFreeFailures, settings_.addressLockoutFailures, settings_.lockout},
          now);
    return true;
}

void LoginThrottle::succeeded(const std::string& account, const std::string& address) {
    if (account.empty()) return;
    accounts_.erase(account);
    pairs_.erase(account + '\n' + address);
    // The address was counted for this try as well; a right password takes that back.
    if (auto it = addresses_.find(address); it != addresses_.end() && it->second.failures > 0)
        --it->second.failures;
}

void LoginThrottle::forgetOld(Table& table, TimePoint now) {
    std::erase_if(table, [&](const auto& item) { return now - item.second.lastFailure >= settings_.lockout; });
    if (table.size() < settings_.maxTracked) return;
    // Still full of fresh entries: drop the oldest half rather than grow without bound.
    std::vector<TimePoint> times;
    times.reserve(table.size());
    for (const auto& [key, entry] : table)
        times.push_back(entry.lastFailure);
    auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    const auto cut = *middle;
    std::erase_if(table, [&](const auto& item) { return item.second.lastFailure < cut; });
}

}  // namespace servers
