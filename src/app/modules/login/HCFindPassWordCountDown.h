#pragma once
// The SMS code button's countdown, shared by the password recovery and phone binding popups: after a
// request the button stays disabled and its label counts "重发(59s)" down to "重发(0s)" once a second,
// then the button comes back with "发送验证码" (61 s in all). The seconds left are the global
// HCCaptchatDown; one countdown runs at a time, whichever popup started it.
#include <memory>
#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class HCFindPassWordCountDown {
public:
    static constexpr int kSeconds = 60;
    static constexpr const char* kIdleText = "发送验证码";
    // The key of the repeating timer on the button.
    static constexpr const char* kTimerKey = "timeCountDownID";

    // The button and its label (a child Text_8); neither is kept alive by the countdown.
    HCFindPassWordCountDown(const std::shared_ptr<engine::ui::Button>& button,
                            const std::shared_ptr<engine::ui::Text>& label);
    HCFindPassWordCountDown(const HCFindPassWordCountDown&) = delete;
    HCFindPassWordCountDown& operator=(const HCFindPassWordCountDown&) = delete;

    // Disables the button at once and ticks every second; a countdown running elsewhere is reset first.
    void scheduleCountDown();
    // HCCaptchatDown back to 60, the button enabled with "发送验证码", the timer stopped.
    void unScheduleCountDown();
    bool isRunning() const;

    // "重发(" seconds "s)".
    static std::string resendText(int seconds);

private:
    struct State;
    static void tick(const std::shared_ptr<State>& state);
    static void stop(State& state);

    std::shared_ptr<State> state_;
};
