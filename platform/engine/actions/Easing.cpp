/*
 * Maps linear progress to eased progress with pure functions that keep no state. apply() picks the
 * formula by kind; several in-out kinds are built from their in-curve by inOut(), while elastic
 * and bounce have helpers of their own. Only the elastic, rate and Bezier kinds read params.
 * Results are not clamped, so a curve that overshoots reaches the caller as it is.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas that meet at height 1. As 2.75 squared is 7.5625, the first reaches 1 at t = 1 /
// 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 at their centres and return to 1 at their
// edges.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// In-out from an in-curve: the in half, then the mirrored half.
template <class In>
double inOut(double t, In in) {
    // For t * t, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875. The halves join at
    // 0.5 as long as in(1) is 1.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double elasticIn(double t, double period) {
    // At 0 the formula would leave a remainder of up to 2^-10, so the ends are returned as they
    // are. period is a divisor below and must not be 0.
    if (t <= 0 || t >= 1) return t;
    // A quarter-period shift puts the sine at -1 when t reaches 1, which makes the curve arrive at
    // exactly 1.
    const double s = period / 4;
    t -= 1;
    return -std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

double elasticOut(double t, double period) {
    if (t <= 0 || t >= 1) return t;
    const double s = period / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

double elasticInOut(double t, double period) {
    if (t <= 0 || t >= 1) return t;
    const double s = period / 4;
    // Now -1..1 with the middle at 0, where both branches give 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5 + 1;
}

constexpr double kBack = 1.70158;

}  // namespace

double bezier(double p0, double p1, double p2, double p3, double t) {
    const double u = 1 - t;
    return p0 * u * u * u + 3 * p1 * t * u * u + 3 * p2 * t * t * u + p3 * t * t * t;
}

double apply(Kind kind, double t, const Params& params) {
    auto power = [](double p) { return [p](double x) { return std::pow(x, p); }; };
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case Kind::SineOut:
            return std::sin(t * kPi / 2);
        case Kind::SineInOut:
            return -0.5 * (std::cos(kPi * t) - 1);
        case Kind::QuadIn:
            return t * t;
        case Kind::QuadOut:
            return 1 - (1 - t) * (1 - t);
        case Kind::QuadInOut:
            return inOut(t, power(2));
        case Kind::CubicIn:
            return t * t * t;
        case Kind::CubicOut:
            return 1 - std::pow(1 - t, 3);
        case Kind::CubicInOut:
            return inOut(t, power(3));
        case Kind::QuartIn:
            return std::pow(t, 4);
        case Kind::QuartOut:
            return 1 - std::pow(1 - t, 4);
        case Kind::QuartInOut:
            return inOut(t, power(4));
        case Kind::QuintIn:
            return std::pow(t, 5);
        case Kind::QuintOut:
            return 1 - std::pow(1 - t, 5);
        case Kind::QuintInOut:
            return inOut(t, power(5));
        case Kind::ExpoIn:
            // 2^-10 is about 0.001, not 0, so the start is set by hand.
            return t <= 0 ? 0 : std::pow(2, 10 * (t - 1));
        case Kind::ExpoOut:
            return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
        case Kind::ExpoInOut:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
        case Kind::CircIn:
            // Past t = 1 the root's argument turns negative; the clamp keeps the result from
            // becoming NaN.
            return 1 - std::sqrt(std::max(0.0, 1 - t * t));
        case Kind::CircOut:
            return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1)));
        case Kind::CircInOut:
            return inOut(t, [](double x) { return 1 - std::sqrt(std::max(0.0, 1 - x * x)); });
        case Kind::BackIn:
            // Dips below 0 first: t = 0.5 gives about -0.088. BackOut mirrors this and reaches
            // about 1.088 at the same point.
            return t * t * ((kBack + 1) * t - kBack);
        case Kind::BackOut: {
            const double u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Kind::BackInOut: {
            const double s = kBack * 1.525;
            return inOut(t, [s](double x) { return x * x * ((s + 1) * x - s); });
        }
        case Kind::ElasticIn:
            return elasticIn(t, params.period);
        case Kind::ElasticOut:
            return elasticOut(t, params.period);
        case Kind::ElasticInOut:
            return elasticInOut(t, params.period);
        case Kind::BounceIn:
            return 1 - bounceOut(1 - t);
        case Kind::BounceOut:
            return bounceOut(t);
        case Kind::BounceInOut:
            return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : bounceOut(2 * t - 1) / 2 + 0.5;
        case Kind::RateIn:
            return std::pow(t, params.rate);
        case Kind::RateOut:
            // The inverse of RateIn, not its half-turn: with rate 2, t = 0.25 gives 0.5, where
            // QuadOut gives 0.4375. rate must not be 0.
            return std::pow(t, 1 / params.rate);
        case Kind::RateInOut:
            return inOut(t, power(params.rate));
        case Kind::Bezier:
            return bezier(params.curve[0], params.curve[1], params.curve[2], params.curve[3], t);
    }
    // Reached only by a value that is no enumerator, which is treated as linear. Without a default
    // case, compilers can warn about a kind left out.
    return t;
}

}  // namespace engine::easing
