/*
 * Reads the time from an installed source or, without one, the system clock.
 */
#include "app/core/HCDeviceClock.h"

#include <chrono>

namespace {
HCDeviceClock::Source& installed() {
    static HCDeviceClock::Source source;
    return source;
}
}  // namespace

namespace HCDeviceClock {

std::int64_t seconds() {
    // Tested on each call, as calling an empty std::function throws bad_function_call.
    if (installed()) return installed()();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void install(Source source) {
    installed() = std::move(source);
}

}  // namespace HCDeviceClock
