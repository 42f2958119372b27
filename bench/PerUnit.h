#pragma once
// Shared by the scaling benchmarks: each iteration times the engine doing N units of work and a flat loop
// doing the same work on plain arrays, and reports both per unit, so growth with N shows beside a floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// Times one call of fn (its own setup stays outside: fn returns the time of the part that counts).
template <class F>
double nanosOf(F&& fn) {
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// engine() and floor() each run N units and return the nanoseconds of the measured part.
template <class Engine, class Floor>
void perUnit(benchmark::State& state, std::size_t units, Engine&& engine, Floor&& floor) {
    double engineNs = 0, floorNs = 0;
    for (auto _ : state) {
        const double ns = engine();
        state.SetIterationTime(ns * 1e-9);
        engineNs += ns;
        floorNs += floor();
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(units);
    state.counters["unit_ns"] = engineNs / n;
    state.counters["floor_ns"] = floorNs / n;
    state.counters["x_floor"] = floorNs > 0 ? engineNs / floorNs : 0;
}

}  // namespace benchsupport

// N = 100 ... 100 000 by tens, timed by hand.
#define HC_SCALING(fn) BENCHMARK(fn)->RangeMultiplier(10)->Range(100, 100000)->UseManualTime()->Unit(benchmark::kMicrosecond)
