/*
 * One function-local generator, built on first use, serves both seeding and drawing; a reversed
 * range returns low without drawing.
 */
#include "app/core/HCRandom.h"

#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 engine;
    return engine;
}
}  // namespace

namespace HCRandom {

void seed(std::uint32_t value) {
    generator().seed(value);
}

int between(int low, int high) {
    if (high < low) return low;
    return std::uniform_int_distribution<int>(low, high)(generator());
}

}  // namespace HCRandom
