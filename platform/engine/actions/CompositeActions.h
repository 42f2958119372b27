#pragma once
// Actions made of other actions.
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Runs its actions one after the other; time left over when one ends goes to the next, and an instant
// action acts exactly when the sequence's time reaches it.
class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeActionPtr>{std::move(actions)...});
    }
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    void stop() override;

private:
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<double> starts_;  // start time of each action
    std::size_t current_ = 0;     // first action not finished yet
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeActionPtr>{std::move(actions)...});
    }
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    void stop() override;

private:
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
};

// Runs the inner action exactly `times` times, restarting it each time.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void update(double t) override;
    void stop() override;

private:
    Repeat(FiniteTimeActionPtr action, unsigned times);
    FiniteTimeActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Restarts the inner action whenever it ends, carrying the leftover time into the next round.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    const ActionIntervalPtr& inner() const { return inner_; }

private:
    explicit RepeatForever(ActionIntervalPtr action) : inner_(std::move(action)) {}
    ActionIntervalPtr inner_;
};

// Plays the inner action faster (speed > 1) or slower.
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(ActionIntervalPtr action, double speed);
    ActionPtr clone() const override;
    void startWithTarget(const NodePtr& target) override;
    void step(double dt) override;
    bool isDone() const override;
    void stop() override;
    double speed() const { return speed_; }
    void setSpeed(double speed) { speed_ = speed; }

private:
    Speed(ActionIntervalPtr action, double speed) : inner_(std::move(action)), speed_(speed) {}
    ActionIntervalPtr inner_;
    double speed_;
};

}  // namespace engine
