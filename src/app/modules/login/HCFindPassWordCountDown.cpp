/*
 * Runs the resend countdown on a captcha button, with one popup counting at a time. The seconds
 * left live in the session and are shared, while each object has its own State with weak links to
 * its button and label. scheduleCountDown claims the shared slot and starts a one-second timer,
 * tick lowers the number, and stop returns the button and label to idle.
 */
#include "app/modules/login/HCFindPassWordCountDown.h"

#include "app/HCGlobals.h"
#include "app/HCSession.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Held by shared_ptr so that the timer callback and the shared slot can keep weak links to it and
// notice when it is gone.
struct HCFindPassWordCountDown::State {
    std::weak_ptr<engine::ui::Button> button;
    std::weak_ptr<engine::ui::Text> label;
    bool running = false;
};

namespace {
// The countdown that owns the ticking timer, whichever popup it belongs to.
std::weak_ptr<void>& runningCountDown() {
    static std::weak_ptr<void> running;
    return running;
}
}  // namespace

HCFindPassWordCountDown::HCFindPassWordCountDown(const std::shared_ptr<engine::ui::Button>& button,
                                                 const std::shared_ptr<engine::ui::Text>& label)
    : state_(std::make_shared<State>()) {
    state_->button = button;
    state_->label = label;
}

std::string HCFindPassWordCountDown::resendText(int seconds) {
    return "重发(" + std::to_string(seconds) + "s)";
}

bool HCFindPassWordCountDown::isRunning() const {
    return state_->running;
}

void HCFindPassWordCountDown::scheduleCountDown() {
    auto button = state_->button.lock();
    if (!button) return;
    // Another popup's count is stopped and the seconds are refilled, so this one does not start
    // from what the other had left. When the slot is empty or already this one's, the session's
    // number is used as it stands.
    if (auto other = std::static_pointer_cast<State>(runningCountDown().lock()); other && other != state_) {
        stop(*other);
        session().HCCaptchatDown = kSeconds;
    }
    runningCountDown() = state_;
    state_->running = true;
    button->setEnabled(false);
    std::weak_ptr<State> weak = state_;
    // Bound to the button: the timer ends with the popup even when nothing resets it.
    button->schedule(
        [weak](double) {
            if (auto state = weak.lock()) tick(state);
        },
        1.0, kTimerKey);
}

void HCFindPassWordCountDown::tick(const std::shared_ptr<State>& state) {
    auto button = state->button.lock();
    auto label = state->label.lock();
    // Zero is tested before the decrement, so it stays on screen for one tick: with 1 left, this
    // tick shows "重发(0s)" and the next one returns to idle.
    if (session().HCCaptchatDown <= 0) {
        session().HCCaptchatDown = kSeconds;
        stop(*state);
        // The slot is cleared only while this state still owns it, so a newer owner is not
        // dropped.
        if (runningCountDown().lock() == state) runningCountDown().reset();
        return;
    }
    // Repeated on each tick, so a button enabled from elsewhere is disabled again within a second.
    if (button) button->setEnabled(false);
    --session().HCCaptchatDown;
    if (label) label->setString(resendText(session().HCCaptchatDown));
}

void HCFindPassWordCountDown::stop(State& state) {
    state.running = false;
    if (auto button = state.button.lock()) {
        button->unschedule(kTimerKey);
        button->setEnabled(true);
    }
    if (auto label = state.label.lock()) label->setString(kIdleText);
}

void HCFindPassWordCountDown::unScheduleCountDown() {
    const auto running = runningCountDown().lock();
    // A popup closing after another one has started counting leaves that count alone.
    if (!running || running == state_) {
        // Refilled so that the next count starts from kSeconds again.
        session().HCCaptchatDown = kSeconds;
        runningCountDown().reset();
    }
    // Done in both cases: this popup's own button and label go idle even while another popup keeps
    // counting.
    stop(*state_);
}
