#pragma once
// The main screen's start and automatic buttons with their four states each, and the two bet buttons,
// which are enabled together. State 0 and 2 are touchable faces (start / stop, automatic / manual),
// 1 and 3 the same button untouchable and dimmed with the face it had.
#include <memory>

namespace engine::ui {
class Button;
}
class ViewBase;

class SHZSpinButtons {
public:
    static constexpr const char* kStart = "SHZ_First_kaishiBtn";
    static constexpr const char* kAutomatic = "SHZ_First_zidongBtn";
    static constexpr const char* kBetUp = "SHZ_First_jiazhuBtn";
    static constexpr const char* kBetDown = "SHZ_First_jianzhuBtn";

    void find(const ViewBase& screen);
    void forget();

    void startTyped(int state);
    void automaticTyped(int state);
    void betsEnabled(bool on);
    // The start button shows the stop face: a press stops the reels.
    bool showsStop() const { return showsStop_; }

    std::shared_ptr<engine::ui::Button> start, automatic, betUp, betDown;

private:
    bool showsStop_ = false;
};
