/*
 * Runs one frame as poll, clock, step, with a wait for outstanding answers on both sides of the
 * step, all through the caller's hooks.
 */
#include "HeadlessFrame.h"

#include <thread>

#include "engine/base/Log.h"

HeadlessFrame::HeadlessFrame(Hooks hooks, std::chrono::milliseconds limit)
    : hooks_(std::move(hooks)), limit_(limit) {}

bool HeadlessFrame::owed() const {
    if (hooks_.fetching && hooks_.fetching()) return true;
    return hooks_.awaitsAnswer() && hooks_.framesSent() != unansweredAt_;
}

bool HeadlessFrame::settle() {
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    while (owed()) {
        if (hooks_.stopped && hooks_.stopped()) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            HC_LOG(Warn) << "headless run: an answer did not come in " << limit_.count() << " ms; going on";
            // Remembers the send count at which waiting was given up: if it is 7, owed() ignores
            // missing answers while the count stays 7 and waits again at 8.
            unansweredAt_ = hooks_.framesSent();
            hooks_.forgiveOwed();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        hooks_.poll();
    }
    return true;
}

void HeadlessFrame::operator()(double seconds) {
    hooks_.poll();
    hooks_.moveClock(seconds);
    // What the poll and the ticks sent is answered before the frame that could show it.
    settle();
    hooks_.step(seconds);
    settle();
}
