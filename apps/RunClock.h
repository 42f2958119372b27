#pragma once
// The running time of one hall-client run: moved on by the main loop a frame at a time, read from any
// thread. In a headless run it is the stand-in servers' clock too, so what they time (a code's expiry, a
// round, a turn limit) passes at the speed of the run, not of the wall.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "servers/Clock.h"

class RunClock {
public:
    RunClock() : start_(std::chrono::system_clock::now()) {}

    // Main thread only.
    void advance(double seconds) {
        seconds_ += seconds;
        elapsedUs_.store(static_cast<std::int64_t>(seconds_ * 1e6 + 0.5), std::memory_order_release);
    }
    double seconds() const { return seconds_; }
    std::int64_t milliseconds() const { return static_cast<std::int64_t>(seconds_ * 1000.0 + 0.5); }

    // The wall time at the start of the run plus the running time; safe from any thread.
    std::chrono::system_clock::time_point now() const {
        return start_ + std::chrono::microseconds(elapsedUs_.load(std::memory_order_acquire));
    }
    // The clock must outlive the servers that read it.
    servers::Clock serverClock() const {
        return [this] { return now(); };
    }

private:
    const std::chrono::system_clock::time_point start_;
    double seconds_ = 0;
    std::atomic<std::int64_t> elapsedUs_{0};
};
