#include "app/utils/HCUtilsCoroutine.h"

#include <algorithm>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/core/HCProtectedCall.h"
#include "app/core/HCStateMachine.h"
#include "engine/base/Log.h"

namespace {
constexpr double kStep = 0.05;
}

std::string HCUtilsCoroutine::wait(double delay, Func func, std::any params, int repeatCount) {
    std::string key = "HCCoroutine_" + std::to_string(++incrementId);
    waitByKey(key, delay, std::move(func), std::move(params), repeatCount);
    return key;
}

void HCUtilsCoroutine::waitByKey(const std::string& key, double delay, Func func, std::any params,
                                 int repeatCount) {
    if (isWaiting(key)) {
        HC_LOG(Warn) << "Coroutine key already exists: " << key;
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->wait = KeyedWait{key, delay, 0, std::move(func), std::move(params), repeatCount};
    byKey_.emplace(key, entry.get());
    _coroutineList.push_back(std::move(entry));
    if (!_stateMachineStart) {
        HCStateMachine* machine = &services().HCStateMachine();
        // Held weakly when shared, so a replaced module is not called.
        auto self = weak_from_this().lock();
        machine->addTimeEvent(self ? TimerHandler::of(self, &HCUtilsCoroutine::_checkCorutine)
                                   : TimerHandler::of(this, &HCUtilsCoroutine::_checkCorutine),
                              50, 0, kStep, false);
        _stateMachineStart = true;
    }
}

bool HCUtilsCoroutine::isWaiting(const std::string& key) const {
    return byKey_.contains(key);
}

void HCUtilsCoroutine::stopByKey(const std::string& key) {
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) return;
    Entry& entry = *found->second;
    byKey_.erase(found);
    retire(entry);
}

void HCUtilsCoroutine::stopByKeyPrefix(const std::string& prefix) {
    std::vector<std::string> matched;
    for (const auto& [key, entry] : byKey_) {
        if (key.starts_with(prefix)) matched.push_back(key);
    }
    // By key, as a call let go of may stop others.
    for (const std::string& key : matched)
        stopByKey(key);
}

void HCUtilsCoroutine::retire(Entry& entry) {
    entry.stopped = true;
    // The call and its params go when this returns, after the list is in order again (what they hold
    // may stop other keys as it goes); a running call is kept by the run's own copy of the list.
    Func func;
    std::any params;
    if (&entry != running_) {
        func = std::move(entry.wait.func);
        params = std::move(entry.wait.params);
    }
    if (++retired_ * 2 > _coroutineList.size()) sweep(false);
}

void HCUtilsCoroutine::sweep(bool finishedToo) {
    std::erase_if(_coroutineList, [this, finishedToo](const std::shared_ptr<Entry>& entry) {
        if (entry->stopped) return true;
        if (!finishedToo || entry->wait.repeatCount != 0) return false;
        entry->stopped = true;
        byKey_.erase(entry->wait.key);
        return true;
    });
    retired_ = 0;
}

void HCUtilsCoroutine::_checkCorutine(const std::any& stepValue) {
    const double* given = std::any_cast<double>(&stepValue);
    const double step = given ? *given : kStep;
    // Calls added by a callback start counting on the next run; stopped ones are skipped.
    const auto snapshot = _coroutineList;
    for (const auto& entry : snapshot) {
        if (entry->stopped) continue;
        KeyedWait& call = entry->wait;
        call.time += step;  // a double sum, as the firing runs depend on its rounding
        if (call.time > call.delay && call.repeatCount != 0) {
            call.time = 0;
            call.repeatCount -= 1;
            running_ = entry.get();
            HCProtectedCall([&] { call.func(call.params); });
            running_ = nullptr;
        }
    }
    sweep(true);
}
