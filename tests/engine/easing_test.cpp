/*
 * Checks the easing functions at hand-computed points, at both ends of the curve and with custom
 * parameters. The table feeds one parameterised test that uses default parameters, while the plain
 * tests cover the kinds whose shape depends on Params.
 */
#include <gtest/gtest.h>

#include "engine/actions/Easing.h"
#include "support/CaseNames.h"

using engine::easing::apply;
using engine::easing::Kind;
using engine::easing::Params;

namespace {

struct EaseCase {
    Kind kind;
    double t, expected;
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of EaseCase.
// Without it a failing case would print as raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "kind " << static_cast<int>(c.kind) << " at " << c.t;
}

class EasingValue : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingValue, MatchesThePennerCurveAtKnownPoints) {
    // The table holds seven decimals, hence a tolerance of 1e-6 here against the tighter ones
    // below.
    EXPECT_NEAR(apply(GetParam().kind, GetParam().t), GetParam().expected, 1e-6)
        << "kind " << static_cast<int>(GetParam().kind) << " at " << GetParam().t;
}

// The in-out kinds are sampled in either half: QuadInOut at 0.75 is 1 - (2 * 0.25)^2 / 2 = 0.875.
// ExpoIn at 0 must be exactly 0, although 2^(10 * (0 - 1)) is about 0.001. Back and Elastic may
// leave the range 0 to 1, as BackIn does with -0.0876975.
INSTANTIATE_TEST_SUITE_P(
    Points, EasingValue,
    ::testing::Values(EaseCase{Kind::Linear, 0.3, 0.3}, EaseCase{Kind::SineIn, 0.5, 0.2928932},
                      EaseCase{Kind::SineOut, 0.5, 0.7071068}, EaseCase{Kind::SineInOut, 0.25, 0.1464466},
                      EaseCase{Kind::QuadIn, 0.5, 0.25}, EaseCase{Kind::QuadOut, 0.5, 0.75},
                      EaseCase{Kind::QuadInOut, 0.25, 0.125}, EaseCase{Kind::QuadInOut, 0.75, 0.875},
                      EaseCase{Kind::CubicIn, 0.5, 0.125}, EaseCase{Kind::CubicOut, 0.5, 0.875},
                      EaseCase{Kind::CubicInOut, 0.75, 0.9375}, EaseCase{Kind::QuartIn, 0.5, 0.0625},
                      EaseCase{Kind::QuartOut, 0.5, 0.9375}, EaseCase{Kind::QuintIn, 0.5, 0.03125},
                      EaseCase{Kind::QuintInOut, 0.25, 0.015625}, EaseCase{Kind::ExpoIn, 0, 0},
                      EaseCase{Kind::ExpoIn, 0.5, 0.03125}, EaseCase{Kind::ExpoOut, 1, 1},
                      EaseCase{Kind::ExpoOut, 0.5, 0.96875}, EaseCase{Kind::ExpoInOut, 0.25, 0.015625},
                      EaseCase{Kind::CircIn, 0.5, 0.1339746}, EaseCase{Kind::CircOut, 0.5, 0.8660254},
                      EaseCase{Kind::CircInOut, 0.25, 0.0669873}, EaseCase{Kind::BackIn, 0.5, -0.0876975},
                      EaseCase{Kind::BackOut, 0.5, 1.0876975}, EaseCase{Kind::ElasticIn, 0.5, -0.015625},
                      EaseCase{Kind::ElasticOut, 0.5, 1.015625}, EaseCase{Kind::BounceOut, 0.5, 0.765625},
                      EaseCase{Kind::BounceIn, 0.5, 0.234375}, EaseCase{Kind::BounceInOut, 0.25, 0.1171875}),
    casenames::ByPrint());

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on Kind having no gaps and on Linear and Bezier being
    // its first and last values. A kind added after Bezier would go untested.
    for (int k = static_cast<int>(Kind::Linear); k <= static_cast<int>(Kind::Bezier); ++k) {
        EXPECT_NEAR(apply(static_cast<Kind>(k), 0), 0, 1e-9) << "kind " << k;
        EXPECT_NEAR(apply(static_cast<Kind>(k), 1), 1, 1e-9) << "kind " << k;
    }
}

TEST(Easing, ParametersShapeElasticRateAndBezier) {
    Params p;
    p.rate = 3;
    // RateIn raises t to the rate, 0.5^3 = 0.125, and RateOut takes the root, which leads back to
    // 0.5.
    EXPECT_NEAR(apply(Kind::RateIn, 0.5, p), 0.125, 1e-12);
    EXPECT_NEAR(apply(Kind::RateOut, 0.125, p), 0.5, 1e-12);
    // The four numbers are the control values of a cubic. With 0, 0, 1, 1 it becomes 3t^2 - 2t^3,
    // so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    p.curve = {0, 0, 1, 1};
    EXPECT_NEAR(apply(Kind::Bezier, 0.25, p), 0.15625, 1e-12);
    EXPECT_NEAR(apply(Kind::Bezier, 0.5, Params{}), 0.5, 1e-12) << "the default curve is linear";
    Params wide;
    wide.period = 0.6;
    EXPECT_NE(apply(Kind::ElasticOut, 0.3, wide), apply(Kind::ElasticOut, 0.3));
}

}  // namespace
