/*
 * Lists the 50 ms boundaries passed: going from 0 to 120 gives 50 and 100.
 */
#include "host/TickClock.h"

namespace host {

std::vector<std::int64_t> TickClock::advanceTo(std::int64_t runningMs) {
    std::vector<std::int64_t> ticks;
    while (lastTick_ + kTickMs <= runningMs && ticks.size() < maxTicks_) {
        lastTick_ += kTickMs;
        ticks.push_back(lastTick_);
    }
    return ticks;
}

}  // namespace host
