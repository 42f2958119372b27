#pragma once
// Easing curves over t in 0..1, the usual Penner formulas; shared by ease actions and timelines.
#include <array>

namespace engine::easing {

enum class Kind {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    RateIn,
    RateOut,
    RateInOut,  // t^rate and its mirrors
    Bezier,     // the one-dimensional cubic Bezier of `curve` over t
};

struct Params {
    double period = 0.3;                                  // elastic
    double rate = 2;                                      // RateIn/Out/InOut
    std::array<double, 4> curve{0, 1.0 / 3, 2.0 / 3, 1};  // Bezier: p0..p3 (the default is linear)
};

double apply(Kind kind, double t, const Params& params = {});

// p0 (1-t)^3 + 3 p1 t (1-t)^2 + 3 p2 t^2 (1-t) + p3 t^3.
double bezier(double p0, double p1, double p2, double p3, double t);

}  // namespace engine::easing
