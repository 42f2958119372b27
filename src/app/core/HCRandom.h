#pragma once
// The client's one random generator (the screens' random tips, avatars and lines). Seeded with the time
// when the application is created; tests seed it themselves.
#include <cstdint>

namespace HCRandom {

void seed(std::uint32_t value);
// A whole number from low to high, both included.
int between(int low, int high);

}  // namespace HCRandom
