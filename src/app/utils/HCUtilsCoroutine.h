#pragma once
// Keyed delayed and repeating calls counted on the 50 ms timer list: every run of that list adds
// 0.05 s to each waiting call, and a call fires when its sum exceeds its delay. No coroutines.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct KeyedWait {
    std::string key;
    double delay = 0;  // seconds accumulated before each firing
    double time = 0;   // accumulated since the call was added or last fired
    std::function<void(const std::any& params)> func;
    std::any params;
    int repeatCount = 1;  // firings left; negative: until stopped
};

class HCUtilsCoroutine : public std::enable_shared_from_this<HCUtilsCoroutine> {
public:
    using Func = std::function<void(const std::any& params)>;

    // Waits under a generated key "HCCoroutine_<n>" and returns it.
    std::string wait(double delay, Func func, std::any params = {}, int repeatCount = 1);
    // A key that is already waiting is refused with a log line. A count of 0 never fires.
    void waitByKey(const std::string& key, double delay, Func func, std::any params = {},
                   int repeatCount = 1);
    void stopByKey(const std::string& key);
    void stopByKeyPrefix(const std::string& prefix);
    bool isWaiting(const std::string& key) const;

    // The checker on the 50 ms list: one step of every waiting call.
    void _checkCorutine(const std::any& step);

private:
    struct Entry {
        KeyedWait wait;
        bool stopped = false;
    };

    // A stopped entry lets go of its call at once (unless it is the one running) and leaves the list at
    // the next sweep, which comes once stopped entries are half the list, and after every run.
    void retire(Entry& entry);
    // Drops the stopped entries and, with finishedToo, those with no firing left, keeping the order.
    void sweep(bool finishedToo);

    // In the order they were added, which is the order they fire in.
    std::vector<std::shared_ptr<Entry>> _coroutineList;
    // The live entry of each waiting key: a key is checked and stopped without walking the list.
    std::unordered_map<std::string, Entry*> byKey_;
    std::size_t retired_ = 0;
    const Entry* running_ = nullptr;
    std::uint64_t incrementId = 0;
    bool _stateMachineStart = false;
};
