#pragma once
// Timers and per-frame updates. A timer either belongs to no one (a global timer, ended only by its id)
// or to a target held weakly: when the target is gone its timers end, and a paused target's timers wait.
// Timers are indexed by id and by target, so ending one or all of a target's never walks the others;
// the dead ones are dropped once a frame.
//
// Timing: a timer counts the frames after the one it was made in; it fires once per whole interval
// elapsed and keeps the remainder (a long frame catches up without drift). The first call comes after
// `delay`, or after one interval when no delay is given. Interval 0 fires every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using TimerId = std::uint64_t;
using TimerCallback = std::function<void(double dt)>;

struct TimerOptions {
    static constexpr unsigned kForever = 0;

    double interval = 0;        // seconds between calls; 0 = every frame
    unsigned times = kForever;  // total number of calls, kForever for no end
    double delay = -1;          // seconds before the first call; negative = one interval
    bool paused = false;        // the timer's own pause, independent of its target's
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Global timers.
    TimerId schedule(TimerCallback fn, double interval, bool paused = false);
    TimerId schedule(TimerCallback fn, const TimerOptions& options);
    TimerId scheduleOnce(TimerCallback fn, double delay);
    void unschedule(TimerId id);
    void pause(TimerId id);
    void resume(TimerId id);
    bool isScheduled(TimerId id) const;

    // Target timers, keyed by (target, key); scheduling an existing key replaces that timer.
    // A new timer of a paused target starts paused.
    TimerId schedule(const std::weak_ptr<void>& target, const std::string& key, TimerCallback fn,
                     const TimerOptions& options);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAllFor(const void* target);

    // One call per frame with the frame's dt, in the order they were added, before the timers.
    void scheduleUpdate(const std::weak_ptr<void>& target, TimerCallback fn);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const std::weak_ptr<void>& target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Starts a new frame: what is scheduled from here on waits for the next update.
    void beginFrame();
    void update(double dt);
    // Drops every timer and update.
    void clear();
    std::size_t timerCount() const;

private:
    struct Timer;
    struct Update;
    // What one target has: its keyed timers, its update and its pause. Held weakly so that a new object
    // at a dead one's address is not taken for it.
    struct TargetEntry {
        std::weak_ptr<void> owner;
        std::vector<Timer*> timers;  // the live ones
        Update* update = nullptr;
        bool paused = false;
    };
    TargetEntry* entryOf(const void* key) const;
    TargetEntry& entryFor(const std::weak_ptr<void>& owner, const void* key);
    void kill(Timer& timer);
    void kill(Update& update);
    void dropAll(TargetEntry& entry);
    void releaseIfEmpty(const void* key);
    void sweepTargets();
    void collect(bool frameEnd = false);

    // In the order they were made; dead ones stay (out of every index) until the next collection.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::unordered_map<TimerId, Timer*> byId_;  // the live timers
    mutable std::unordered_map<const void*, TargetEntry> targets_;
    std::size_t deadTimers_ = 0;
    std::size_t deadUpdates_ = 0;
    std::size_t sweepAt_ = 64;
    TimerId nextId_ = 1;
    std::uint64_t frame_ = 0;
    std::uint64_t lastUpdatedFrame_ = 0;
    bool updating_ = false;
};

}  // namespace engine
