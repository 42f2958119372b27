/*
 * Keeps timer events in one list per period; run decides which lists are due and runList visits
 * their events. Entries are shared pointers with a removed flag, so a callback may add or remove
 * events while its list is being walked.
 */
#include "app/core/HCStateMachine.h"

#include <algorithm>

#include "app/core/HCProtectedCall.h"

std::array<HCStateMachine::TimerList, HCStateMachine::kPeriods.size()> HCStateMachine::makeLists() {
    std::array<TimerList, kPeriods.size()> lists;
    for (std::size_t i = 0; i < kPeriods.size(); ++i)
        lists[i].period = kPeriods[i];
    return lists;
}

HCStateMachine::TimerList* HCStateMachine::listOf(std::int64_t period) {
    for (auto& list : lists_) {
        if (list.period == period) return &list;
    }
    return nullptr;
}

void HCStateMachine::addTimeEvent(TimerHandler func, std::int64_t period, std::int64_t over, std::any param,
                                  bool delay) {
    // The period must match a list exactly; otherwise, or with an empty function, nothing is
    // added.
    TimerList* list = listOf(period);
    if (!list || !func) return;
    auto entry = std::make_shared<Entry>();
    // A tick of 0 starts the lifetime at the first visit, not at the adding.
    entry->event = TimeEvent{0, std::move(func), over, std::move(param), delay};
    list->events.push_back(std::move(entry));
}

void HCStateMachine::removeTimeEvent(const HCCallbackKey& key) {
    for (auto& list : lists_) {
        std::erase_if(list.events, [&key](const std::shared_ptr<Entry>& entry) {
            if (entry->event.func.key() != key) return false;
            entry->removed = true;  // a run holding it skips it from now on
            return true;
        });
    }
}

void HCStateMachine::run(std::int64_t ms) {
    runtime_ = ms;
    auto& fiftyMS = lists_.back();
    for (auto& list : lists_) {
        if (&list == &fiftyMS) break;
        if (ms - list.lastRun >= list.period) {
            runList(list, list.lastRun, ms);
            // Set to the current time, not advanced by one period: a 100 ms list last run at 1000
            // and reached at 1130 is next due at 1230, with no catching up.
            list.lastRun = ms;
        }
    }
    runList(fiftyMS, fiftyMS.lastRun, ms);
    fiftyMS.lastRun = ms;
}

void HCStateMachine::runList(TimerList& list, std::int64_t previous, std::int64_t now) {
    if (previous == 0) return;  // the first due run only records its time
    // Events added by a callback wait for the next run; removed ones are skipped. The snapshot also
    // keeps an event alive while its own callback or removal runs.
    const auto snapshot = list.events;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        TimeEvent& event = entry->event;
        if (event.tick == 0) event.tick = now;
        // With over 1000 in the 200 ms list and a first visit at 5000, a plain event is called up
        // to 5800 and dropped uncalled at 6000; a delayed one is called just at 6000.
        if (event.over > 0 && now - event.tick >= event.over) {
            event.over = 0;
            event.tick = 0;
            if (event.delay) HCProtectedCall([&] { event.func(event.param); });
            // Removal goes by key, so other events of the same identity end too, in every list.
            removeTimeEvent(event.func.key());
        } else if (event.over <= 0 || !event.delay) {
            HCProtectedCall([&] { event.func(event.param); });
        }
    }
}
