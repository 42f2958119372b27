#pragma once
// Test time: whole frames of exactly 1/60 s. Every third frame (each 50 ms) the host tick comes first,
// with runningMs = frames / 3 * 50, then the engine steps one frame; so the client's timer lists, the
// scheduler and the actions move together and a test counts ticks, never wall-clock time.
#include <cstdint>
#include <functional>

namespace host {

class VirtualClock {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kFramesPerTick = 3;

    using FrameStart = std::function<void()>;  // work the host does at the start of every frame
    using HostTick = std::function<void(std::int64_t runningMs)>;
    using EngineStep = std::function<void(double seconds)>;

    VirtualClock(FrameStart frameStart, HostTick tick, EngineStep step)
        : frameStart_(std::move(frameStart)), tick_(std::move(tick)), step_(std::move(step)) {}

    // Runs the frames that bring the clock to the total time asked for so far, rounded to whole frames.
    void advance(std::int64_t ms);
    void advanceFrames(std::int64_t frames);

    std::int64_t frames() const { return frames_; }
    // The running time of the last tick.
    std::int64_t runningMs() const { return frames_ / kFramesPerTick * 50; }

private:
    void runFrames(std::int64_t frames);

    FrameStart frameStart_;
    HostTick tick_;
    EngineStep step_;
    std::int64_t frames_ = 0;
    std::int64_t askedMs_ = 0;
};

}  // namespace host
