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
    return std::any_of(_coroutineList.begin(), _coroutineList.end(),
                       [&key](const auto& entry) { return entry->wait.key == key; });
}

void HCUtilsCoroutine::stopByKey(const std::string& key) {
    auto found = std::find_if(_coroutineList.begin(), _coroutineList.end(),
                              [&key](const auto& entry) { return entry->wait.key == key; });
    if (found == _coroutineList.end()) return;
    (*found)->stopped = true;
    _coroutineList.erase(found);
}

void HCUtilsCoroutine::stopByKeyPrefix(const std::string& prefix) {
    for (auto i = _coroutineList.size(); i-- > 0;) {
        if (_coroutineList[i]->wait.key.starts_with(prefix)) {
            _coroutineList[i]->stopped = true;
            _coroutineList.erase(_coroutineList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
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
            HCProtectedCall([&] { call.func(call.params); });
        }
    }
    for (auto i = _coroutineList.size(); i-- > 0;) {
        if (_coroutineList[i]->wait.repeatCount == 0) {
            _coroutineList[i]->stopped = true;
            _coroutineList.erase(_coroutineList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
