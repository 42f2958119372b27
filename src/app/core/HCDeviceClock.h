#pragma once
// The device's clock in whole seconds since the epoch: the system clock, unless a source is installed
// (a headless run installs its own running clock; tests install theirs).
#include <cstdint>
#include <functional>

namespace HCDeviceClock {

using Source = std::function<std::int64_t()>;

std::int64_t seconds();
// An empty source puts the system clock back.
void install(Source source);

}  // namespace HCDeviceClock
