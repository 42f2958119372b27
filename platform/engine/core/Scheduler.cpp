/*
 * Runs callbacks every frame, or after a delay and then at intervals, either on their own or for a
 * target object that is held weakly. Two lists own the timers and updates in the order they were
 * added; an id index and per-target entries point at the same records for lookup, cancelling and
 * pausing. Cancelling marks a record dead and unlinks it from those lookups, and collect() frees
 * it later, so a callback may cancel records, its own included, while update() walks the lists. A
 * frame is beginFrame() then update(), which begins one itself if that was not done.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Guard.h"

namespace engine {

namespace {

// Frame times are summed in floating point; this close to a boundary counts as reached.
constexpr double kEpsilon = 1e-9;

// Compares ownership, not addresses, so it still gives an answer once the objects have expired and
// tells a new object from a dead one at the same address.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

struct Scheduler::Timer {
    TimerId id = 0;
    bool hasTarget = false;
    std::weak_ptr<void> target;
    const void* targetKey = nullptr;
    TargetEntry* entry = nullptr;  // the target's entry while the timer lives
    std::string key;
    TimerCallback fn;
    double interval = 0;
    double nextWait = 0;  // time to the next call: the delay first, then the interval
    unsigned times = 0;
    unsigned calls = 0;
    // Unpaused time gathered towards nextWait; what is left over after a call counts towards the
    // next one.
    double elapsed = 0;
    // The frame the timer was made in; update() skips it until frame_ has moved past this number.
    std::uint64_t frame = 0;
    bool paused = false;
    bool dead = false;
};

// A target's per-frame callback. It has no pause flag of its own: only the pause in the target's
// entry holds it back.
struct Scheduler::Update {
    std::weak_ptr<void> target;
    const void* targetKey = nullptr;
    TargetEntry* entry = nullptr;
    TimerCallback fn;
    std::uint64_t frame = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// --- targets

Scheduler::TargetEntry* Scheduler::entryOf(const void* key) const {
    auto it = targets_.find(key);
    // An expired owner counts as no entry, so a new object at the same address does not see the
    // old one's timers or pause.
    if (it == targets_.end() || it->second.owner.expired()) return nullptr;
    return &it->second;
}

Scheduler::TargetEntry& Scheduler::entryFor(const std::weak_ptr<void>& owner, const void* key) {
    auto [it, made] = targets_.try_emplace(key);
    TargetEntry& entry = it->second;
    if (made) {
        entry.owner = owner;
        if (targets_.size() >= sweepAt_) sweepTargets();  // never takes this one: its owner lives
        return entry;
    }
    if (!sameOwner(entry.owner, owner)) {
        // A dead object's entry at a reused address: what it had ends, unseen by the newcomer.
        dropAll(entry);
        entry.paused = false;
        entry.owner = owner;
    }
    return entry;
}

// Ends the entry's timers and update and leaves the entry to the caller.
void Scheduler::dropAll(TargetEntry& entry) {
    // The list is moved out because kill() erases from entry.timers, which would upset this loop.
    // Clearing each back pointer first also keeps kill() from releasing the entry while the caller
    // still uses it.
    std::vector<Timer*> timers = std::move(entry.timers);
    entry.timers.clear();
    for (Timer* t : timers) {
        t->entry = nullptr;
        kill(*t);
    }
    if (Update* u = entry.update) {
        entry.update = nullptr;
        u->entry = nullptr;
        kill(*u);
    }
}

void Scheduler::releaseIfEmpty(const void* key) {
    auto it = targets_.find(key);
    if (it == targets_.end()) return;
    const TargetEntry& entry = it->second;
    // A living target's pause is kept even with nothing scheduled, so that what it schedules later
    // starts out waiting.
    if (entry.timers.empty() && !entry.update && (!entry.paused || entry.owner.expired())) targets_.erase(it);
}

// Entries of objects that have gone; run when the map has doubled since the last time.
void Scheduler::sweepTargets() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            // Must come before the erase: the timers and the update still point at this entry.
            dropAll(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    // With 50 entries left the next sweep comes at 100; with 10 left it comes at 64.
    sweepAt_ = std::max<std::size_t>(64, targets_.size() * 2);
}

void Scheduler::kill(Timer& timer) {
    if (timer.dead) return;
    timer.dead = true;
    ++deadTimers_;
    // The id stops resolving at once, although the timer itself stays in timers_ until collect().
    byId_.erase(timer.id);
    if (TargetEntry* entry = timer.entry) {
        // Unlinked before the release, which may erase the entry.
        timer.entry = nullptr;
        std::erase(entry->timers, &timer);
        releaseIfEmpty(timer.targetKey);
    }
}

void Scheduler::kill(Update& update) {
    if (update.dead) return;
    update.dead = true;
    ++deadUpdates_;
    if (TargetEntry* entry = update.entry) {
        update.entry = nullptr;
        if (entry->update == &update) entry->update = nullptr;
        releaseIfEmpty(update.targetKey);
    }
}

// --- global timers

TimerId Scheduler::schedule(TimerCallback fn, double interval, bool paused) {
    TimerOptions options;
    options.interval = interval;
    options.paused = paused;
    return schedule(std::move(fn), options);
}

TimerId Scheduler::schedule(TimerCallback fn, const TimerOptions& options) {
    auto timer = std::make_unique<Timer>();
    timer->id = nextId_++;
    timer->fn = std::move(fn);
    timer->interval = std::max(0.0, options.interval);
    // A negative delay means the first call waits one interval: interval 0.5 with delay -1 first
    // waits 0.5, with delay 0 it is due at the timer's first update.
    timer->nextWait = options.delay >= 0 ? options.delay : timer->interval;
    timer->times = options.times;
    timer->paused = options.paused;
    timer->frame = frame_;
    TimerId id = timer->id;
    byId_[id] = timer.get();
    timers_.push_back(std::move(timer));
    return id;
}

TimerId Scheduler::scheduleOnce(TimerCallback fn, double delay) {
    TimerOptions options;
    options.delay = std::max(0.0, delay);
    options.times = 1;
    return schedule(std::move(fn), options);
}

void Scheduler::unschedule(TimerId id) {
    if (auto it = byId_.find(id); it != byId_.end()) kill(*it->second);
    collect();
}

void Scheduler::pause(TimerId id) {
    if (auto it = byId_.find(id); it != byId_.end()) it->second->paused = true;
}

void Scheduler::resume(TimerId id) {
    if (auto it = byId_.find(id); it != byId_.end()) it->second->paused = false;
}

bool Scheduler::isScheduled(TimerId id) const {
    return byId_.contains(id);
}

// --- target timers

TimerId Scheduler::schedule(const std::weak_ptr<void>& target, const std::string& key, TimerCallback fn,
                            const TimerOptions& options) {
    const void* targetKey = target.lock().get();
    if (!targetKey) return 0;
    unschedule(targetKey, key);
    TimerId id = schedule(std::move(fn), options);
    Timer& timer = *timers_.back();
    // Looked up only now, since the unschedule above may have erased an entry that became empty.
    TargetEntry& entry = entryFor(target, targetKey);
    timer.hasTarget = true;
    timer.target = target;
    timer.targetKey = targetKey;
    timer.key = key;
    timer.entry = &entry;
    entry.timers.push_back(&timer);
    return id;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    TargetEntry* entry = entryOf(target);
    if (!entry) return;
    for (Timer* t : entry->timers) {
        if (t->key == key) {
            kill(*t);
            // The loop has to end here: kill() has changed the list and may have erased the entry
            // with it.
            break;
        }
    }
    collect();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    const TargetEntry* entry = entryOf(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(), [&](const Timer* t) { return t->key == key; });
}

void Scheduler::unscheduleAllFor(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    dropAll(it->second);
    releaseIfEmpty(target);
    collect();
}

void Scheduler::scheduleUpdate(const std::weak_ptr<void>& target, TimerCallback fn) {
    const void* targetKey = target.lock().get();
    if (!targetKey) return;
    unscheduleUpdate(targetKey);
    TargetEntry& entry = entryFor(target, targetKey);
    auto update = std::make_unique<Update>();
    update->target = target;
    update->targetKey = targetKey;
    update->entry = &entry;
    update->fn = std::move(fn);
    update->frame = frame_;
    entry.update = update.get();
    updates_.push_back(std::move(update));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.update) return;
    kill(*it->second.update);
    collect();
}

void Scheduler::pauseTarget(const std::weak_ptr<void>& target) {
    // Makes an entry if there is none, so the pause also covers timers scheduled later.
    if (const void* key = target.lock().get()) entryFor(target, key).paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    releaseIfEmpty(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntry* entry = entryOf(target);
    return entry && entry->paused;
}

// --- frames

void Scheduler::beginFrame() {
    ++frame_;
}

void Scheduler::update(double dt) {
    // If frame 7 was already updated, this moves to frame 8, so timers made since then become
    // eligible.
    if (frame_ == lastUpdatedFrame_) beginFrame();  // used without an explicit beginFrame
    lastUpdatedFrame_ = frame_;
    updating_ = true;
    // Sizes taken now: what is added from here on waits for the next frame.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        Update* u = updates_[i].get();
        if (u->dead || u->frame >= frame_) continue;
        // Holding the owner keeps the target alive until its callback returns.
        auto owner = u->target.lock();
        if (!owner) {
            kill(*u);
            continue;
        }
        if (u->entry->paused) continue;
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
                kill(*t);
                continue;
            }
            if (t->entry->paused) continue;
        }
        t->elapsed += dt;
        if (t->interval <= 0 && t->nextWait <= 0) {
            // Every frame: once, with the frame's time.
            double passed = t->elapsed;
            t->elapsed = 0;
            TimerCallback fn = t->fn;
            ++t->calls;
            // Killed before its last call, so the callback already finds the key free and can
            // schedule it again.
            if (t->times != TimerOptions::kForever && t->calls >= t->times) kill(*t);
            guarded("timer callback", [&] { fn(passed); });
            continue;
        }
        // Catch up whole intervals; stop early if the callback ends or pauses the timer.
        while (!t->dead && !t->paused && t->elapsed >= t->nextWait - kEpsilon) {
            // With interval 0.1 and a frame of 0.25, the callback runs twice with 0.1 each and
            // 0.05 is carried over to the next frame.
            double passed = t->nextWait;
            t->elapsed = std::max(0.0, t->elapsed - t->nextWait);
            t->nextWait = t->interval;
            ++t->calls;
            if (t->times != TimerOptions::kForever && t->calls >= t->times) kill(*t);
            TimerCallback fn = t->fn;
            guarded("timer callback", [&] { fn(passed); });
            // A zero interval would satisfy the loop condition forever; from the next frame on the
            // every-frame branch above takes over.
            if (t->interval <= 0) break;
            // The callback may have paused the whole target, which the loop condition does not
            // see; a killed timer has no entry left to ask.
            if (t->hasTarget && (!t->entry || t->entry->paused)) break;
        }
    }
    updating_ = false;
    // Only after updating_ is cleared, as collect() does nothing while it is set.
    collect(true);
}

// Drops dead timers and updates: after each frame, and between frames once they outnumber the living.
void Scheduler::collect(bool frameEnd) {
    if (updating_) return;
    // Between frames, 40 dead among 70 are dropped (80 > 70) but 40 among 100 wait, so a run of
    // cancellations does not rescan the list each time.
    if (deadTimers_ > 0 && (frameEnd || (deadTimers_ > 32 && deadTimers_ * 2 > timers_.size()))) {
        std::erase_if(timers_, [](const auto& t) { return t->dead; });
        deadTimers_ = 0;
    }
    if (deadUpdates_ > 0 && (frameEnd || (deadUpdates_ > 32 && deadUpdates_ * 2 > updates_.size()))) {
        std::erase_if(updates_, [](const auto& u) { return u->dead; });
        deadUpdates_ = 0;
    }
}

void Scheduler::clear() {
    if (updating_) {
        // update() is still walking the lists, so records are only marked here and freed at the
        // end of the frame.
        for (auto& t : timers_)
            kill(*t);
        for (auto& u : updates_)
            kill(*u);
        targets_.clear();
        return;
    }
    timers_.clear();
    updates_.clear();
    byId_.clear();
    targets_.clear();
    deadTimers_ = deadUpdates_ = 0;
}

std::size_t Scheduler::timerCount() const {
    // Counts living timers only, because kill() takes them out of byId_ at once; per-frame updates
    // are not included.
    return byId_.size();
}

}  // namespace engine
