#include "host/VirtualClock.h"

namespace host {

void VirtualClock::advance(std::int64_t ms) {
    if (ms <= 0) return;
    askedMs_ += ms;
    // Rounded to the nearest frame, from the total, so many small advances do not drift.
    std::int64_t target = (askedMs_ * kFramesPerSecond + 500) / 1000;
    advanceFrames(target - frames_);
}

void VirtualClock::advanceFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) {
        ++frames_;
        if (frameStart_) frameStart_();
        if (frames_ % kFramesPerTick == 0 && tick_) tick_(runningMs());
        if (step_) step_(1.0 / kFramesPerSecond);
    }
    // Keep the total in step when frames are run directly.
    std::int64_t framesMs = frames_ * 1000 / kFramesPerSecond;
    if (askedMs_ < framesMs) askedMs_ = framesMs;
}

}  // namespace host
