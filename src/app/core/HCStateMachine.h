#pragma once
// Timer lists driven by the host's tick: one list per period (10 s down to 50 ms). Each tick runs the
// lists whose period has passed since their last run, then the 50 ms list always. A list's first due
// run only records its time. Events are identified by (target, function) for removal.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/core/HCCallbackKey.h"

// A timer function with its identity; called with the event's param.
class TimerHandler {
public:
    using Fn = std::function<void(const std::any& param)>;

    TimerHandler() = default;
    TimerHandler(HCCallbackKey key, Fn fn) : key_(key), fn_(std::move(fn)) {}

    template <class T>
    static TimerHandler of(T* target, void (T::*method)(const std::any&)) {
        return {HCCallbackKey::member(target, method),
                [target, method](const std::any& p) { (target->*method)(p); }};
    }
    template <class T>
    static TimerHandler of(T* target, void (T::*method)()) {
        return {HCCallbackKey::member(target, method),
                [target, method](const std::any&) { (target->*method)(); }};
    }
    // Does nothing once the target has gone.
    template <class T, class Method>
    static TimerHandler of(const std::shared_ptr<T>& target, Method method) {
        std::weak_ptr<T> weak = target;
        TimerHandler bound = of(target.get(), method);
        return {bound.key_, [weak, fn = std::move(bound.fn_)](const std::any& p) {
                    if (auto alive = weak.lock()) fn(p);
                }};
    }

    const HCCallbackKey& key() const { return key_; }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const std::any& param) const { fn_(param); }

private:
    HCCallbackKey key_;
    Fn fn_;
};

struct TimeEvent {
    std::int64_t tick = 0;  // host time of the first visit; 0 until then and after the end
    TimerHandler func;      // carries the target: with it, the identity for removal
    std::int64_t over = 0;  // lifetime in ms from the first visit; 0 or less: never ends
    std::any param;
    bool delay = false;  // with a lifetime: called once when it has passed, not before
};

class HCStateMachine {
public:
    static constexpr std::array<std::int64_t, 7> kPeriods{10000, 5000, 1000, 500, 200, 100, 50};

    // The tick: ms is the host's running time.
    void run(std::int64_t ms);

    // Any period other than the seven is ignored.
    void addTimeEvent(TimerHandler func, std::int64_t period, std::int64_t over = 0, std::any param = {},
                      bool delay = false);
    // Drops every event of that identity from all lists.
    void removeTimeEvent(const HCCallbackKey& key);
    void removeTimeEvent(const TimerHandler& func) { removeTimeEvent(func.key()); }
    template <class T, class Method>
    void removeTimeEvent(const T* target, Method method) {
        removeTimeEvent(HCCallbackKey::member(target, method));
    }

    // The time the last tick passed; 0 before the first.
    std::int64_t runtime() const { return runtime_; }

private:
    struct Entry {
        TimeEvent event;
        bool removed = false;
    };
    struct TimerList {
        std::int64_t period = 0;
        std::int64_t lastRun = 0;
        std::vector<std::shared_ptr<Entry>> events;
    };

    void runList(TimerList& list, std::int64_t previous, std::int64_t now);
    TimerList* listOf(std::int64_t period);

    // In the order a tick examines them; the 50 ms list is last.
    std::array<TimerList, kPeriods.size()> lists_ = makeLists();
    std::int64_t runtime_ = 0;

    static std::array<TimerList, kPeriods.size()> makeLists();
};
