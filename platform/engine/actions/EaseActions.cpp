/*
 * Bends the progress of an inner interval action: the wrapper keeps the time over the same
 * duration, and each update passes the eased value to the inner action's update(), never its
 * step().
 */
#include "engine/actions/EaseActions.h"

namespace engine {

EaseAction::EaseAction(ActionIntervalPtr inner, easing::Kind kind, const easing::Params& params)
    : ActionInterval(inner->duration()), inner_(std::move(inner)), kind_(kind), params_(params) {}

std::shared_ptr<EaseAction> EaseAction::create(ActionIntervalPtr inner, easing::Kind kind,
                                               const easing::Params& params) {
    if (!inner) return nullptr;
    return std::shared_ptr<EaseAction>(new EaseAction(std::move(inner), kind, params));
}

ActionPtr EaseAction::clone() const {
    return withCommonFields(create(inner_->cloneInterval(), kind_, params_), *this);
}

void EaseAction::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::update(double t) {
    // The end bypasses the curve, so the inner action lands exactly on 1 even for a Bezier whose
    // p3 is something else.
    inner_->update(t >= 1 ? 1.0 : easing::apply(kind_, t, params_));
}

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
