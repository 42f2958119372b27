#pragma once
// Actions that act once, at the moment the step reaches them.
#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Calls a function; what it throws is logged and the action counts as done.
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    ActionPtr clone() const override;
    void update(double t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    ActionPtr clone() const override;
    void update(double t) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    ActionPtr clone() const override;
    void update(double t) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create();
    ActionPtr clone() const override;
    void update(double t) override;
};

// Removes the node from its parent, with cleanup unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    ActionPtr clone() const override;
    void update(double t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Vec2 position);
    ActionPtr clone() const override;
    void update(double t) override;

private:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

}  // namespace engine
