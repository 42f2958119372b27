#pragma once
// Turns the host's running time into the client's ticks: one at every 50 ms boundary, each carrying its
// boundary's time, so the client's timer lists see exact multiples of 50 ms whatever the frame rate.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace host {

inline constexpr std::int64_t kTickMs = 50;

class TickClock {
public:
    // Ticks beyond the cap stay due and come with the next advances, so a stalled frame catches up gently.
    explicit TickClock(std::size_t maxTicksPerAdvance = std::numeric_limits<std::size_t>::max())
        : maxTicks_(maxTicksPerAdvance) {}

    // The tick times passed since the last call, oldest first (time 0 holds no tick).
    std::vector<std::int64_t> advanceTo(std::int64_t runningMs);
    std::int64_t lastTickMs() const { return lastTick_; }

private:
    std::size_t maxTicks_;
    std::int64_t lastTick_ = 0;
};

}  // namespace host
