/*
 * Turns frame times into calls of update(): intervals pass the elapsed fraction, instants pass 1
 * in their first step. startWithTarget must come before stepping, since it resets the progress of
 * an earlier run.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(const NodePtr& target) {
    target_ = target;
}

void Action::stop() {
    target_.reset();
}

std::shared_ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return std::static_pointer_cast<FiniteTimeAction>(clone());
}

ActionInterval::ActionInterval(double duration) {
    duration_ = std::max(0.0, duration);
}

std::shared_ptr<ActionInterval> ActionInterval::cloneInterval() const {
    return std::static_pointer_cast<ActionInterval>(clone());
}

void ActionInterval::startWithTarget(const NodePtr& target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    double t = 1;
    // A zero duration skips the division and goes straight to 1. Half a second into a two-second
    // action gives 0.25.
    if (duration_ > 0 && elapsed_ < duration_ - kTimeEpsilon) t = std::max(0.0, elapsed_ / duration_);
    update(t);
}

bool ActionInterval::isDone() const {
    // Uses the same threshold as step(), so an action reported as done has already applied
    // update(1).
    return elapsed_ >= duration_ - kTimeEpsilon;
}

void ActionInstant::startWithTarget(const NodePtr& target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double dt) {
    (void)dt;
    update(1);
    done_ = true;
}

}  // namespace engine
