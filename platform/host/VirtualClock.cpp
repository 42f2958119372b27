#include "host/VirtualClock.h"

#include <algorithm>

namespace host {

void VirtualClock::advance(std::int64_t ms) {
    if (ms <= 0) return;
    askedMs_ += ms;
    // Rounded to the nearest frame, from the total, so many small advances do not drift.
    std::int64_t target = (askedMs_ * kFramesPerSecond + 500) / 1000;
    runFrames(target - frames_);
}

void VirtualClock::advanceFrames(std::int64_t frames) {
    runFrames(frames);
    // Frames run directly count as time asked for, so a later advance() starts from here.
    askedMs_ = std::max(askedMs_, frames_ * 1000 / kFramesPerSecond);
}

void VirtualClock::runFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
        ++frames_;
        if (frameStart_) frameStart_();
        if (frames_ % kFramesPerTick == 0 && tick_) tick_(runningMs());
        if (step_) step_(1.0 / kFramesPerSecond);
    }
}

}  // namespace host
