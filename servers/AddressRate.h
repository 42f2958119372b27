#pragma once
// How often one address may do something: a bucket of `burst` tries per address that refills at
// `perMinute`, on the servers' clock. The table keeps at most `maxTracked` addresses; full ones (those
// that have not spent anything) are forgotten first.
#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace servers {

struct RateSetting {
    int perMinute = 0;  // 0: no limit
    int burst = 0;      // tries at once before the rate holds
    std::size_t maxTracked = 100000;
};

class AddressRate {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    explicit AddressRate(const RateSetting& setting) : setting_(setting) {}

    // True (and one try spent) when the address may go on now.
    bool take(const std::string& address, TimePoint now);

private:
    struct Bucket {
        double tokens = 0;
        TimePoint at{};
    };
    void refill(Bucket& bucket, TimePoint now) const;
    void forgetFull(TimePoint now);

    RateSetting setting_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace servers
