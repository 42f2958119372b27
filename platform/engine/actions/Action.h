#pragma once
// The base of every action: something that changes a node over time, stepped by the ActionManager.
//
// Timing: an interval action accumulates the frame times it is stepped with and applies update(t) with
// t = elapsed / duration, clamped to 1; it is done in the first frame whose elapsed time reaches its
// duration (within kTimeEpsilon), and update(1) is always applied then, so end states are exact.
// An action instance runs on one node at a time; clone() it to run the same thing elsewhere.
#include <memory>

namespace engine {

class Node;
using NodePtr = std::shared_ptr<Node>;

class Action;
class ActionManager;
class FiniteTimeAction;
class ActionInterval;
using ActionPtr = std::shared_ptr<Action>;
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

// Times within this of a boundary count as having reached it (frame times summed in floating point).
inline constexpr double kTimeEpsilon = 1e-9;

class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;

    // A fresh, unstarted copy with the same parameters (and tag).
    virtual ActionPtr clone() const = 0;

    virtual void startWithTarget(const NodePtr& target);
    // Called once when the action finishes or is stopped; restores what it must (visibility, frame).
    virtual void stop();
    virtual void step(double dt) = 0;
    // t runs from 0 to 1 over the action (easings may overshoot either end).
    virtual void update(double t) { (void)t; }
    virtual bool isDone() const { return true; }

    // The node it runs on; null before start, after stop, or once the node is gone.
    NodePtr target() const { return target_.lock(); }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    std::weak_ptr<Node> target_;
    int tag_ = -1;

private:
    friend class ActionManager;
    const Node* runningOn_ = nullptr;  // the manager's key for the target it runs on; never dereferenced
};

// An action with a known duration (0 for instant ones): what sequences, spawns and repeats combine.
class FiniteTimeAction : public Action {
public:
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const;

protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(const NodePtr& target) override;
    void step(double dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }
    std::shared_ptr<ActionInterval> cloneInterval() const;

protected:
    explicit ActionInterval(double duration);
    double elapsed_ = 0;
};

// Acts once, in the step that reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(const NodePtr& target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

// Copies the common fields (tag, duration) into a clone.
template <class T>
std::shared_ptr<T> withCommonFields(std::shared_ptr<T> copy, const Action& from) {
    copy->setTag(from.tag());
    return copy;
}

}  // namespace engine
