/*
 * Runs groups and wrappers of actions by handing time down to the inner ones. Sequence, Spawn and
 * Repeat have a fixed duration: they turn their own progress t into seconds or rounds, give the
 * inner action its share through update(), and end it with exactly 1 followed by stop().
 * RepeatForever and Speed have no progress of their own and pass dt to the inner action's step().
 * A callback inside an inner action may stop the whole group, so the update loops look at target_
 * after each inner update and leave at once if it is gone.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

namespace {

double totalDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    double sum = 0;
    for (const auto& a : actions)
        sum += a->duration();
    return sum;
}

double longestDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    double longest = 0;
    for (const auto& a : actions)
        longest = std::max(longest, a->duration());
    return longest;
}

// The constructors, cloneAll and the update loops use entries without a null test, so create()
// must filter them first. A list of nothing but nulls becomes an empty group of duration 0.
std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> actions) {
    std::erase(actions, nullptr);
    return actions;
}

std::vector<FiniteTimeActionPtr> cloneAll(const std::vector<FiniteTimeActionPtr>& actions) {
    std::vector<FiniteTimeActionPtr> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions)
        copies.push_back(a->cloneFinite());
    return copies;
}

}  // namespace

// --- Sequence

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {
    // Durations 1, 0 and 2 give starts 0, 1 and 1, and a total of 3.
    double at = 0;
    for (const auto& a : actions_) {
        starts_.push_back(at);
        at += a->duration();
    }
}

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::shared_ptr<Sequence>(new Sequence(withoutNulls(std::move(actions))));
}

ActionPtr Sequence::clone() const {
    // Inner actions hold their own target and progress, so the copy needs its own set; sharing
    // them would mix two runs.
    return withCommonFields(create(cloneAll(actions_)), *this);
}

void Sequence::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    // No inner action starts here. Each starts when its turn comes, so it sees the target as the
    // earlier ones left it; an Animate, for one, records the picture showing at its start.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(double t) {
    // Holding the node keeps it alive while inner callbacks run.
    NodePtr node = target();
    if (!node) return;
    const bool end = t >= 1;
    const double now = t * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        const double start = starts_[current_];
        if (!end && now < start - kTimeEpsilon) break;
        if (!currentStarted_) {
            action.startWithTarget(node);
            currentStarted_ = true;
        }
        const double d = action.duration();
        // With durations 1, 0 and 2, t = 0.5 means now = 1.5: the first two finish in this call
        // and the third gets (1.5 - 1) / 2 = 0.25. A zero-length action that passed the start test
        // above also passes this one, as both use the same tolerance, so d is never 0 in the
        // division. At the end every action still waiting is started, finished and stopped in
        // order, so a long frame skips none.
        const bool finishes = end || now >= start + d - kTimeEpsilon;
        action.update(finishes ? 1.0 : (now - start) / d);
        if (target_.expired()) return;  // stopped from inside (a callback removed the node)
        if (!finishes) break;
        action.stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    // Moving past the last action makes a further update do nothing until the next start.
    current_ = actions_.size();
    ActionInterval::stop();
}

// --- Spawn

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(longestDuration(actions)),
      actions_(std::move(actions)),
      finished_(actions_.size(), true) {}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::shared_ptr<Spawn>(new Spawn(withoutNulls(std::move(actions))));
}

ActionPtr Spawn::clone() const {
    return withCommonFields(create(cloneAll(actions_)), *this);
}

void Spawn::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        // finished_ is true from construction, so stop() leaves alone an action that was never
        // started.
        finished_[i] = false;
    }
}

void Spawn::update(double t) {
    const bool end = t >= 1;
    const double now = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& action = *actions_[i];
        const double d = action.duration();
        // Spawning 1 s and 2 s actions, t = 0.5 means now = 1: the first gets 1 and stops, the
        // second gets 0.5. A zero-length action finishes on the first update, before any division
        // by d.
        const bool finishes = end || now >= d - kTimeEpsilon;
        action.update(finishes ? 1.0 : now / d);
        if (target_.expired()) return;
        if (finishes) {
            // Marked before the call, so a Spawn::stop() reached from inside action.stop() does
            // not stop it twice.
            finished_[i] = true;
            action.stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// --- Repeat

Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action->duration() * times), inner_(std::move(action)), times_(times) {}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    if (!action) return nullptr;
    return std::shared_ptr<Repeat>(new Repeat(std::move(action), times));
}

ActionPtr Repeat::clone() const {
    return withCommonFields(create(inner_->cloneFinite(), times_), *this);
}

void Repeat::startWithTarget(const NodePtr& target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(double t) {
    NodePtr node = target();
    if (!node) return;
    const bool end = t >= 1;
    const double d = inner_->duration();
    // Progress in rounds: 3 times a 2 s action at t = 0.5 is 1.5, so round 0 is finished and round
    // 1 gets 0.5. When times_ is 0 the loop never runs.
    const double rounds = t * times_;
    while (completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(node);
            innerRunning_ = true;
        }
        const double local = rounds - completed_;
        // The comparison is in seconds, to match the tolerance's use in the other groups. An
        // action with no duration finishes each round at once, so all rounds run in the first
        // update.
        const bool finishes = end || d <= 0 || local * d >= d - kTimeEpsilon;
        inner_->update(finishes ? 1.0 : local);
        if (target_.expired()) return;
        if (!finishes) break;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    completed_ = times_;
    ActionInterval::stop();
}

// --- RepeatForever

std::shared_ptr<RepeatForever> RepeatForever::create(ActionIntervalPtr action) {
    if (!action) return nullptr;
    return std::shared_ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

ActionPtr RepeatForever::clone() const {
    return withCommonFields(create(inner_->cloneInterval()), *this);
}

void RepeatForever::startWithTarget(const NodePtr& target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(double dt) {
    inner_->step(dt);
    while (inner_->isDone()) {
        NodePtr node = target();
        if (!node) return;
        // Read before the restart, which begins the inner action's time anew. If 2.3 s have
        // elapsed on a 1 s action, 1.3 s are left over: the loop plays one more full round and 0.3
        // s of the next.
        const double leftover = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(node);
        // An empty round would loop for ever: start the next one next frame.
        if (inner_->duration() <= kTimeEpsilon) return;
        inner_->step(std::max(0.0, leftover));
        if (target_.expired()) return;
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// --- Speed

std::shared_ptr<Speed> Speed::create(ActionIntervalPtr action, double speed) {
    if (!action) return nullptr;
    return std::shared_ptr<Speed>(new Speed(std::move(action), speed));
}

ActionPtr Speed::clone() const {
    return withCommonFields(create(inner_->cloneInterval(), speed_), *this);
}

void Speed::startWithTarget(const NodePtr& target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::step(double dt) {
    // Only the time step is scaled, so a setSpeed() during a run acts from the next step and keeps
    // the progress made; 0 holds the inner action still.
    inner_->step(dt * speed_);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
