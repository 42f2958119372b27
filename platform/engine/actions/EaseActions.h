/*
 * Declares one action class, EaseAction, and a set of small factory structs that build it with a
 * chosen curve. A factory's create() picks an easing::Kind, fills in the Params that kind reads,
 * and hands both to EaseAction::create, which returns null for a null inner action. The result is
 * therefore an EaseAction whichever name made it, and kind() tells the curves apart.
 */
#pragma once
// Wrappers that run an interval action along an easing curve.
#include <memory>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

// Takes its duration from the inner action at construction. Curves such as Back and Elastic leave
// 0..1 on the way, so the inner action's update() must cope with progress below 0 or above 1.
class EaseAction : public ActionInterval {
public:
    static std::shared_ptr<EaseAction> create(ActionIntervalPtr inner, easing::Kind kind,
                                              const easing::Params& params = {});
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    void stop() override;
    easing::Kind kind() const { return kind_; }
    const ActionIntervalPtr& inner() const { return inner_; }

private:
    EaseAction(ActionIntervalPtr inner, easing::Kind kind, const easing::Params& params);
    // Started and stopped together with the wrapper, so it should not be run on its own at the
    // same time.
    ActionIntervalPtr inner_;
    easing::Kind kind_;
    // Held by value, since create()'s default argument is a temporary that is gone after the call.
    easing::Params params_;
};

// For curves that read nothing from Params. The struct only holds create(); no object of it is
// made, so an action cannot be cast to it.
#define HC_EASE_WRAPPER(Name, KindName)                                          \
    struct Name {                                                                \
        static std::shared_ptr<EaseAction> create(ActionIntervalPtr inner) {     \
            return EaseAction::create(std::move(inner), easing::Kind::KindName); \
        }                                                                        \
    };

// The first name is the one callers use, the second must be an enumerator of easing::Kind. A new
// curve needs the enumerator, a case in easing::apply and a line here.
HC_EASE_WRAPPER(EaseSineIn, SineIn)
HC_EASE_WRAPPER(EaseSineOut, SineOut)
HC_EASE_WRAPPER(EaseSineInOut, SineInOut)
HC_EASE_WRAPPER(EaseQuadraticActionIn, QuadIn)
HC_EASE_WRAPPER(EaseQuadraticActionOut, QuadOut)
HC_EASE_WRAPPER(EaseQuadraticActionInOut, QuadInOut)
HC_EASE_WRAPPER(EaseCubicActionIn, CubicIn)
HC_EASE_WRAPPER(EaseCubicActionOut, CubicOut)
HC_EASE_WRAPPER(EaseCubicActionInOut, CubicInOut)
HC_EASE_WRAPPER(EaseQuarticActionIn, QuartIn)
HC_EASE_WRAPPER(EaseQuarticActionOut, QuartOut)
HC_EASE_WRAPPER(EaseQuarticActionInOut, QuartInOut)
HC_EASE_WRAPPER(EaseQuinticActionIn, QuintIn)
HC_EASE_WRAPPER(EaseQuinticActionOut, QuintOut)
HC_EASE_WRAPPER(EaseQuinticActionInOut, QuintInOut)
HC_EASE_WRAPPER(EaseExponentialIn, ExpoIn)
HC_EASE_WRAPPER(EaseExponentialOut, ExpoOut)
HC_EASE_WRAPPER(EaseExponentialInOut, ExpoInOut)
HC_EASE_WRAPPER(EaseCircleActionIn, CircIn)
HC_EASE_WRAPPER(EaseCircleActionOut, CircOut)
HC_EASE_WRAPPER(EaseCircleActionInOut, CircInOut)
HC_EASE_WRAPPER(EaseBackIn, BackIn)
HC_EASE_WRAPPER(EaseBackOut, BackOut)
HC_EASE_WRAPPER(EaseBackInOut, BackInOut)
HC_EASE_WRAPPER(EaseBounceIn, BounceIn)
HC_EASE_WRAPPER(EaseBounceOut, BounceOut)
HC_EASE_WRAPPER(EaseBounceInOut, BounceInOut)
#undef HC_EASE_WRAPPER

#define HC_EASE_ELASTIC(Name, KindName)                                                           \
    struct Name {                                                                                 \
        static std::shared_ptr<EaseAction> create(ActionIntervalPtr inner, double period = 0.3) { \
            easing::Params p;                                                                     \
            p.period = period;                                                                    \
            return EaseAction::create(std::move(inner), easing::Kind::KindName, p);               \
        }                                                                                         \
    };
HC_EASE_ELASTIC(EaseElasticIn, ElasticIn)
HC_EASE_ELASTIC(EaseElasticOut, ElasticOut)
HC_EASE_ELASTIC(EaseElasticInOut, ElasticInOut)
#undef HC_EASE_ELASTIC

// t^rate (EaseIn), its mirror (EaseOut) and both halves (EaseInOut).
#define HC_EASE_RATE(Name, KindName)                                                      \
    struct Name {                                                                         \
        static std::shared_ptr<EaseAction> create(ActionIntervalPtr inner, double rate) { \
            easing::Params p;                                                             \
            p.rate = rate;                                                                \
            return EaseAction::create(std::move(inner), easing::Kind::KindName, p);       \
        }                                                                                 \
    };
HC_EASE_RATE(EaseIn, RateIn)
HC_EASE_RATE(EaseOut, RateOut)
HC_EASE_RATE(EaseInOut, RateInOut)
#undef HC_EASE_RATE

// A custom curve: the cubic Bezier (p0, p1, p2, p3) of time, usually with p0 = 0 and p3 = 1.
struct EaseBezier {
    // Fixes the ends at 0 and 1. With p1 = 1/3 and p2 = 2/3 the curve is a straight line; with
    // both 0 it is t^3, so half the time gives 0.125.
    static std::shared_ptr<EaseAction> create(ActionIntervalPtr inner, double p1, double p2) {
        return create(std::move(inner), 0, p1, p2, 1);
    }
    // Time is the curve's own parameter; there is no separate x axis to solve for. A p0 other than
    // 0 makes the inner action begin partway, and with a p3 other than 1 it jumps to its end on
    // the last update.
    static std::shared_ptr<EaseAction> create(ActionIntervalPtr inner, double p0, double p1, double p2,
                                              double p3) {
        easing::Params p;
        // The order matters: easing::apply reads the four entries as p0 to p3.
        p.curve = {p0, p1, p2, p3};
        return EaseAction::create(std::move(inner), easing::Kind::Bezier, p);
    }
};

}  // namespace engine
