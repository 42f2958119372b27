#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Guard.h"

namespace engine {

namespace {

// Frame times are summed in floating point; this close to a boundary counts as reached.
constexpr double kEpsilon = 1e-9;

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

struct Scheduler::Timer {
    TimerId id = 0;
    bool hasTarget = false;
    std::weak_ptr<void> target;
    const void* targetKey = nullptr;
    std::string key;
    TimerCallback fn;
    double interval = 0;
    double nextWait = 0;  // time to the next call: the delay first, then the interval
    unsigned times = 0;
    unsigned calls = 0;
    double elapsed = 0;
    std::uint64_t frame = 0;
    bool paused = false;
    bool dead = false;
};

struct Scheduler::Update {
    std::weak_ptr<void> target;
    const void* targetKey = nullptr;
    TimerCallback fn;
    std::uint64_t frame = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

TimerId Scheduler::schedule(TimerCallback fn, double interval, bool paused) {
    TimerOptions spec;
    spec.interval = interval;
    spec.paused = paused;
    return schedule(std::move(fn), spec);
}

TimerId Scheduler::schedule(TimerCallback fn, const TimerOptions& spec) {
    auto timer = std::make_unique<Timer>();
    timer->id = nextId_++;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0, spec.interval);
    timer->nextWait = spec.delay >= 0 ? spec.delay : timer->interval;
    timer->times = spec.times;
    timer->paused = spec.paused;
    timer->frame = frame_;
    TimerId id = timer->id;
    timers_.push_back(std::move(timer));
    return id;
}

TimerId Scheduler::scheduleOnce(TimerCallback fn, double delay) {
    TimerOptions spec;
    spec.delay = std::max(0.0, delay);
    spec.times = 1;
    return schedule(std::move(fn), spec);
}

TimerId Scheduler::schedule(const std::weak_ptr<void>& target, const std::string& key, TimerCallback fn,
                            const TimerOptions& spec) {
    const void* targetKey = target.lock().get();
    if (!targetKey) return 0;
    unschedule(targetKey, key);
    TimerId id = schedule(std::move(fn), spec);
    Timer& timer = *timers_.back();
    timer.hasTarget = true;
    timer.target = target;
    timer.targetKey = targetKey;
    timer.key = key;
    return id;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    for (const auto& t : timers_) {
        if (!t->dead && t->hasTarget && t->targetKey == target && t->key == key && !t->target.expired())
            return t.get();
    }
    return nullptr;
}

void Scheduler::unschedule(TimerId id) {
    for (auto& t : timers_) {
        if (t->id == id) t->dead = true;
    }
    dirty_ = true;
}

void Scheduler::pause(TimerId id) {
    for (auto& t : timers_) {
        if (t->id == id) t->paused = true;
    }
}

void Scheduler::resume(TimerId id) {
    for (auto& t : timers_) {
        if (t->id == id) t->paused = false;
    }
}

bool Scheduler::isScheduled(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [id](const auto& t) { return t->id == id && !t->dead; });
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) {
        t->dead = true;
        dirty_ = true;
    }
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllFor(const void* target) {
    for (auto& t : timers_) {
        if (t->hasTarget && t->targetKey == target) t->dead = true;
    }
    unscheduleUpdate(target);
    dirty_ = true;
}

void Scheduler::scheduleUpdate(const std::weak_ptr<void>& target, TimerCallback fn) {
    const void* targetKey = target.lock().get();
    if (!targetKey) return;
    unscheduleUpdate(targetKey);
    auto update = std::make_unique<Update>();
    update->target = target;
    update->targetKey = targetKey;
    update->fn = std::move(fn);
    update->frame = frame_;
    updates_.push_back(std::move(update));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : updates_) {
        if (u->targetKey == target) u->dead = true;
    }
    dirty_ = true;
}

void Scheduler::pauseTarget(const std::weak_ptr<void>& target) {
    if (const void* key = target.lock().get()) pausedTargets_[key] = target;
}

void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = pausedTargets_.find(target);
    return it != pausedTargets_.end() && !it->second.expired();
}

bool Scheduler::targetPaused(const void* key, const std::weak_ptr<void>& owner) const {
    auto it = pausedTargets_.find(key);
    return it != pausedTargets_.end() && sameOwner(it->second, owner);
}

void Scheduler::beginFrame() {
    ++frame_;
}

void Scheduler::update(double dt) {
    if (frame_ == lastUpdatedFrame_) beginFrame();  // used without an explicit beginFrame
    lastUpdatedFrame_ = frame_;
    updating_ = true;
    // Sizes taken now: what is added from here on waits for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        Update* u = updates_[i].get();
        if (u->dead || u->frame >= frame_) continue;
        auto owner = u->target.lock();
        if (!owner) {
            u->dead = true;
            continue;
        }
        if (targetPaused(u->targetKey, u->target)) continue;
        TimerCallback fn = u->fn;  // the callback may unschedule itself
        guarded("update callback", [&] { fn(dt); });
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->paused || t->frame >= frame_) continue;
        std::shared_ptr<void> owner;
        if (t->hasTarget) {
            owner = t->target.lock();
            if (!owner) {
                t->dead = true;
                continue;
            }
            if (targetPaused(t->targetKey, t->target)) continue;
        }
        t->elapsed += dt;
        if (t->interval <= 0 && t->nextWait <= 0) {
            // Every frame: once, with the frame's time.
            double passed = t->elapsed;
            t->elapsed = 0;
            TimerCallback fn = t->fn;
            ++t->calls;
            if (t->times != TimerOptions::kForever && t->calls >= t->times) t->dead = true;
            guarded("timer callback", [&] { fn(passed); });
            continue;
        }
        // Catch up whole intervals; stop early if the callback ends or pauses the timer.
        while (!t->dead && !t->paused && t->elapsed >= t->nextWait - kEpsilon) {
            double passed = t->nextWait;
            t->elapsed = std::max(0.0, t->elapsed - t->nextWait);
            t->nextWait = t->interval;
            ++t->calls;
            if (t->times != TimerOptions::kForever && t->calls >= t->times) t->dead = true;
            TimerCallback fn = t->fn;
            guarded("timer callback", [&] { fn(passed); });
            if (t->interval <= 0) break;
            if (t->hasTarget && targetPaused(t->targetKey, t->target)) break;
        }
    }
    updating_ = false;
    collect();
}

void Scheduler::collect() {
    if (updating_) return;
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    std::erase_if(updates_, [](const auto& u) { return u->dead; });
    std::erase_if(pausedTargets_, [](const auto& p) { return p.second.expired(); });
    dirty_ = false;
}

void Scheduler::clear() {
    if (updating_) {
        for (auto& t : timers_)
            t->dead = true;
        for (auto& u : updates_)
            u->dead = true;
        return;
    }
    timers_.clear();
    updates_.clear();
    pausedTargets_.clear();
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace engine
