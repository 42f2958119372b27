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

bool LoginThrottle::allows(const std::string& account, const std::string& address, TimePoint now) {
    // Both are looked at, so that neither entry is left stale by a short-circuit.
    const bool byAccount = allows(accounts_, account, now);
    const bool byAddress = allows(addresses_, address, now);
    return byAccount && byAddress;
}

void LoginThrottle::failed(Table& table, const std::string& key, int freeFailures, int lockoutFailures,
                           TimePoint now) {
    if (key.empty()) return;
    if (table.size() >= settings_.maxTracked) forgetOld(table, now);
    auto& entry = table[key];
    entry.lastFailure = now;
    ++entry.failures;
    if (entry.failures >= lockoutFailures) {
        entry.retryAt = now + settings_.lockout;
        entry.failures = 0;  // after the window, the count starts again
        return;
    }
    if (entry.failures <= freeFailures) return;
    const int doublings = std::min(entry.failures - freeFailures - 1, 20);
    const auto delay = std::min<std::chrono::seconds>(settings_.firstDelay * (1LL << doublings), settings_.lockout);
    entry.retryAt = now + delay;
}

void LoginThrottle::failed(const std::string& account, const std::string& address, TimePoint now) {
    failed(accounts_, account, settings_.freeFailures, settings_.lockoutFailures, now);
    failed(addresses_, address, settings_.addressFreeFailures, settings_.addressLockoutFailures, now);
}

void LoginThrottle::succeeded(const std::string& account) {
    accounts_.erase(account);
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
