// Keyed waits as a busy fishing table makes them: N nets each waiting under its own key, one run of the
// 50 ms list, then every net's wait stopped by its key. Reported per wait, by the number waiting at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HCServices.h"
#include "app/core/HCStateMachine.h"
#include "app/utils/HCUtilsCoroutine.h"

namespace {

void KeyedWaits(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    services().installed.HCStateMachine = std::make_shared<HCStateMachine>();
    services().installed.HCUtilsCoroutine = std::make_shared<HCUtilsCoroutine>();
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("VUDA_Net_" + std::to_string(i));
    const auto none = [](const std::any&) {};
    for (auto _ : state) {
        for (const std::string& key : keys)
            waits.waitByKey(key, 1.2, none);
        waits._checkCorutine(0.05);
        for (const std::string& key : keys)
            waits.stopByKey(key);
    }
    state.SetItemsProcessed(state.iterations() * count);
    services().installed.HCUtilsCoroutine.reset();
    services().installed.HCStateMachine.reset();
}

}  // namespace

BENCHMARK(KeyedWaits)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
