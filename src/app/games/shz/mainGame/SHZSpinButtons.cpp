/*
 * Looks up the four buttons among the screen's fields and sets their faces and touch states by
 * number. find comes before the state calls; a button that was not found or has been forgotten is
 * passed over.
 */
#include "app/games/shz/mainGame/SHZSpinButtons.h"

#include <string>

#include "app/utils/HCUtilsView.h"
#include "engine/ui/Button.h"
#include "packages/mvc/ViewBase.h"

namespace {

void faced(engine::ui::Button& button, const std::string& stem) {
    HCUtilsView::loadHCTextures(button, stem + "_up", stem + "_down", stem + "_dis");
}

void touchable(engine::ui::Button& button, bool on) {
    button.setEnabled(on);
    button.setBright(on);
}

}  // namespace

void SHZSpinButtons::find(const ViewBase& screen) {
    const auto button = [&screen](const char* name) {
        // A field that is not a button casts to null, which the state calls check for.
        return std::dynamic_pointer_cast<engine::ui::Button>(screen.field(name));
    };
    start = button(kStart);
    automatic = button(kAutomatic);
    betUp = button(kBetUp);
    betDown = button(kBetDown);
    showsStop_ = false;
}

void SHZSpinButtons::forget() {
    start.reset();
    automatic.reset();
    betUp.reset();
    betDown.reset();
}

void SHZSpinButtons::startTyped(int state) {
    // The flag is set before the null check, so it follows the state even without a button. States
    // 1 and 3 leave it alone: after 2 and then 3, showsStop still answers true.
    if (state == 0 || state == 2) showsStop_ = state == 2;
    if (!start) return;
    if (state == 0) faced(*start, "shz_First_kaishi");
    if (state == 2) faced(*start, "shz_First_tingzhi");
    touchable(*start, state == 0 || state == 2);
}

void SHZSpinButtons::automaticTyped(int state) {
    if (!automatic) return;
    if (state == 0) faced(*automatic, "shz_First_zidong");
    if (state == 2) faced(*automatic, "shz_First_shoudong");
    touchable(*automatic, state == 0 || state == 2);
}

void SHZSpinButtons::betsEnabled(bool on) {
    for (const auto& button : {betUp, betDown}) {
        if (button) touchable(*button, on);
    }
}
