/*
 * Grants or refuses a try by crediting an address's bucket for the time since its last refill and
 * then taking one token. Buckets are topped up only when looked at, so no timer runs. The sweep
 * for full buckets happens only when a newcomer meets a full table.
 */
#include "servers/AddressRate.h"

#include <algorithm>
#include <iterator>

namespace servers {

void AddressRate::refill(Bucket& bucket, TimePoint now) const {
    // The system clock can step back; tokens and time then stay as they are until it passes `at`
    // again.
    if (now <= bucket.at) return;
    const double minutes = std::chrono::duration<double>(now - bucket.at).count() / 60.0;
    bucket.tokens = std::min<double>(std::max(setting_.burst, 1), bucket.tokens + minutes * setting_.perMinute);
    bucket.at = now;
}

void AddressRate::forgetFull(TimePoint now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        refill(it->second, now);
        it = it->second.tokens >= std::max(setting_.burst, 1) ? buckets_.erase(it) : std::next(it);
    }
}

bool AddressRate::take(const std::string& address, TimePoint now) {
    if (setting_.perMinute <= 0) return true;
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        if (buckets_.size() >= setting_.maxTracked) forgetFull(now);
        // Still full of busy addresses: a newcomer waits rather than one of them being let off.
        if (buckets_.size() >= setting_.maxTracked) return false;
        it = buckets_.emplace(address, Bucket{static_cast<double>(std::max(setting_.burst, 1)), now}).first;
    }
    auto& bucket = it->second;
    refill(bucket, now);
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace servers
