/*
 * Works out filter coefficients and measures and adjusts finished sample buffers. The three filter
 * makers return a `Biquad` with cleared history, ready to be fed one sample at a time. `normalise`
 * takes its gain from what `measure` finds, and like `fadeEnds` it changes the buffer in place.
 */
#include "sound/Signal.h"

#include <algorithm>

namespace sound {

// The centre is held to 0.45 of the rate, below the half where the filter formula breaks down: at
// a rate of 20000, a centre of 12000 becomes 9000. Dividing by `a0` gives the output term a weight
// of 1, which operator() takes for granted.
Biquad Biquad::bandPass(double rate, double centre, double q) {
    Biquad f;
    const double w = 2 * kPi * std::min(centre, rate * 0.45) / rate, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    f.b0_ = alpha / a0, f.b1_ = 0, f.b2_ = -alpha / a0;
    f.a1_ = -2 * std::cos(w) / a0, f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::lowPass(double rate, double cutoff, double q) {
    Biquad f;
    const double w = 2 * kPi * std::min(cutoff, rate * 0.45) / rate, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha, c = std::cos(w);
    f.b0_ = (1 - c) / 2 / a0, f.b1_ = (1 - c) / a0, f.b2_ = (1 - c) / 2 / a0;
    f.a1_ = -2 * c / a0, f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::highPass(double rate, double cutoff, double q) {
    Biquad f;
    const double w = 2 * kPi * std::min(cutoff, rate * 0.45) / rate, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha, c = std::cos(w);
    f.b0_ = (1 + c) / 2 / a0, f.b1_ = -(1 + c) / a0, f.b2_ = (1 + c) / 2 / a0;
    f.a1_ = -2 * c / a0, f.a2_ = (1 - alpha) / a0;
    return f;
}

Level measure(const Samples& samples, int rate) {
    Level level;
    if (samples.empty()) return level;
    double sum = 0;
    for (float s : samples) {
        level.peak = std::max(level.peak, static_cast<double>(std::fabs(s)));
        sum += static_cast<double>(s) * s;
    }
    level.rms = std::sqrt(sum / static_cast<double>(samples.size()));
    // A twentieth of a second, 1102 samples at 22050; a shorter sound is measured over its whole
    // length.
    const std::size_t window = std::min(samples.size(), static_cast<std::size_t>(rate / 20));
    double run = 0, best = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        run += static_cast<double>(samples[i]) * samples[i];
        // The sum slides: the sample that left the window is taken off, so the cost does not grow
        // with the window. Only full windows compete for `best`.
        if (i >= window) run -= static_cast<double>(samples[i - window]) * samples[i - window];
        if (i + 1 >= window) best = std::max(best, run);
    }
    // Adding and subtracting can leave a tiny negative rounding error, which the square root must
    // not see.
    level.loudest = std::sqrt(std::max(0.0, best) / static_cast<double>(window));
    return level;
}

void normalise(Samples& samples, int rate, double targetRms, double ceiling) {
    const Level level = measure(samples, rate);
    if (level.peak <= 0) return;
    // The smaller gain wins. With a loudest part of 0.1, a peak of 0.5, a target of 0.2 and a
    // ceiling of 0.89, the choice is between 2 and 1.78, so the sound stays under its target.
    const double gain = std::min(targetRms / std::max(level.loudest, 1e-9), ceiling / level.peak);
    for (float& s : samples)
        s = static_cast<float>(s * gain);
}

void fadeEnds(Samples& samples, int rate, double seconds) {
    // At most half the sound, so the two fades do not overlap. With fewer than two samples `n` is
    // 0 and the division below is not reached.
    const std::size_t n = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= k;
        samples[samples.size() - 1 - i] *= k;
    }
}

}  // namespace sound
