#include "app/games/ddz/modules/buttons/DDZButtons.h"

void DDZButtons::showWaitButtons(bool show) {
    if (!show) autoReady = false;
    record("showWaitButtons", show);
}

void DDZButtons::showShowdownButtons(bool show) {
    record("showShowdownButtons", show);
}

void DDZButtons::showCallButtons(bool show) {
    record("showCallButtons", show);
}

void DDZButtons::showPlayButtons(bool show) {
    record("showPlayButtons", show);
}

void DDZButtons::showShowdownPlayButtons(bool show) {
    record("showShowdownPlayButtons", show);
}

void DDZButtons::showRobotButtons(bool show) {
    record("showRobotButtons", show);
}

void DDZButtons::reset() {
    calls.push_back("reset");
}

void DDZButtons::hideAllButtons() {
    autoReady = false;
    calls.push_back("hideAllButtons");
}
