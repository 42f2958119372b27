#pragma once
// The servers' notion of "now": wall time, replaceable in tests (code expiry, "today" for sign-in).
#include <chrono>
#include <cstdint>
#include <functional>

namespace servers {

using Clock = std::function<std::chrono::system_clock::time_point()>;

inline Clock systemClock() {
    return [] { return std::chrono::system_clock::now(); };
}

// Days since 1970-01-01 in UTC+8, the players' time zone, so "today" turns at their midnight.
inline std::int64_t dayNumber(std::chrono::system_clock::time_point t) {
    const auto shifted = t.time_since_epoch() + std::chrono::hours(8);
    return std::chrono::floor<std::chrono::days>(shifted).count();
}

}  // namespace servers
