#pragma once
// Small building blocks for drawing sounds: a seeded random source, filters, envelopes and the
// loudness set-up every generated sound goes through.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sound {

constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// The same numbers for the same seed on every run (xorshift64*).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dull;
    }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    // White noise in [-1, 1).
    double noise() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

// FNV-1a: a seed or an Ogg serial from a name.
inline std::uint64_t hashOf(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A resonant band-pass (or low-pass) in the common two-pole form.
class Biquad {
public:
    static Biquad bandPass(double rate, double centre, double q);
    static Biquad lowPass(double rate, double cutoff, double q = 0.707);
    static Biquad highPass(double rate, double cutoff, double q = 0.707);
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack then exponential decay, t in seconds.
inline double strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Midi note number to frequency.
inline double frequencyOf(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

struct Level {
    double peak = 0;
    double rms = 0;      // over the whole sound
    double loudest = 0;  // RMS of the loudest 50 ms
};
Level measure(const Samples& samples, int rate);

// Scales the sound so its loudest 50 ms reach `targetRms`, keeping the peak at or under `ceiling`.
void normalise(Samples& samples, int rate, double targetRms, double ceiling = 0.89);

// Short fades at both ends so that no sound starts or stops with a click.
void fadeEnds(Samples& samples, int rate, double seconds = 0.004);

}  // namespace sound
