/*
 * Carries out on the main screen what the model and the view ask for. The player's score lives in
 * the SHZGameNumber record: each change is computed from that record, written back and then passed
 * to the score label, so the two agree. Button, reel and score calls go on to the parts, while
 * plain labels are found by name under the scene. The spin flags are references to the view's own,
 * so clearing one here opens the view's next spin. Leaving sends the logout once and then waits on
 * a timer to show the room list.
 */
#include "app/games/shz/mainGame/SHZMainGameLayerScreen.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/games/shz/mainGame/SHZReelGrid.h"
#include "app/games/shz/mainGame/SHZScoreLabel.h"
#include "app/games/shz/mainGame/SHZSpinButtons.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/game/HCGame.h"
#include "app/modules/game/HCGameModel.h"
#include "app/modules/roomlist/HCRoomListView.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace {

constexpr const char* kHead = "SHZ_headBtn";
constexpr const char* kNick = "SHZ_nick";
// The leaving's fallback.
constexpr int kLeaveTimer = 11;

}  // namespace

SHZMainGameLayerScreen::SHZMainGameLayerScreen(HCGame& scene, Parts parts) : scene_(scene), parts_(parts) {}

// --- filling and score

void SHZMainGameLayerScreen::forAssignment() {
    SHZGameNumber& number = SHZGameNumber::instance();
    parts_.score.scoreChanged(HCFields::integer(number._userMessage, "Score"));
    showText(kNick, HCFields::text(number._userMessage, "NickName"));
    // The bet step starts at 1, so a first visit has a valid bet before setHouseScore works with
    // it and setSubsection shows it.
    if (number._nowNum < 1) number._nowNum = 1;
    number.setHouseScore(number._houseNum.value_or(1), number._nowNum);
    setSubsection();
    if (auto head = std::dynamic_pointer_cast<engine::ui::Button>(scene_.field(kHead))) {
        const nlohmann::ordered_json& id = HCFields::field(number._userMessage, "FaceID");
        // An integer FaceID is turned into text here and any other kind is read as text, so 5
        // gives Public_touxiangsucai1_5. The same picture serves all three textures handed to the
        // button.
        const std::string face =
            "Public_touxiangsucai1_" + (id.is_number_integer() ? std::to_string(id.get<std::int64_t>())
                                                                : HCFields::text(number._userMessage, "FaceID"));
        HCUtilsView::loadHCTextures(*head, face, face, face);
    }
    if (auto panel = scene_.field(kExitPanel)) {
        panel->setVisible(false);
        panel->setLocalZOrder(kExitPanelZ);
    }
}

void SHZMainGameLayerScreen::setSubsection() {
    SHZGameNumber& number = SHZGameNumber::instance();
    showText(kBet, std::to_string(number.perLineBet()));
    showText(kAllBet, std::to_string(number.perLineBet() * SHZGameNumber::kLines));
}

std::int64_t SHZMainGameLayerScreen::shownScore() {
    return HCFields::integer(SHZGameNumber::instance()._userMessage, "Score");
}

// With 1000 in the record, a stake of 90 leaves 910, and a credit without an amount then adds the
// pending win, so 200 gives 1110.
void SHZMainGameLayerScreen::speciallyGoodEffect(bool credit, std::optional<std::int64_t> amount) {
    SHZGameNumber& number = SHZGameNumber::instance();
    std::int64_t now = shownScore();
    if (credit) {
        if (amount) {
            now += *amount;
        } else {
            now += number._winScore;
            // Cleared once added, because both opening the screen and closing the win panel credit
            // the pending win; left standing, it would be paid into the shown score twice.
            number._winScore = 0;
        }
    } else {
        now -= amount.value_or(0);
    }
    // The record is written before the label is told, since shownScore and the view's bet checks
    // read the record and not the label.
    number.setUserMessage("Score", now);
    if (credit) {
        parts_.score.credited(now);
    } else {
        parts_.score.scoreChanged(now);
    }
}

// The name may belong to either kind of label; a missing node or one of another type is passed
// over.
void SHZMainGameLayerScreen::showText(const char* name, const std::string& text) {
    const engine::NodePtr node = scene_.field(name);
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) {
        label->setString(text);
    } else if (auto font = std::dynamic_pointer_cast<engine::ui::TextBMFont>(node)) {
        font->setString(text);
    }
}

std::string SHZMainGameLayerScreen::allBetScoreText() const {
    const engine::NodePtr node = scene_.field(kAllBet);
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) return label->string();
    if (auto font = std::dynamic_pointer_cast<engine::ui::TextBMFont>(node)) return font->string();
    return "";
}

// --- buttons

void SHZMainGameLayerScreen::setStartBtnType(int type) {
    parts_.buttons.startTyped(type);
}

void SHZMainGameLayerScreen::setAutomaticBtnType(int type) {
    parts_.buttons.automaticTyped(type);
}

void SHZMainGameLayerScreen::resetStartAndAutomaticBtn() {
    if (parts_.automatic) {
        setAutomaticBtnType(2);
    } else {
        setAutomaticBtnType(0);
        setStartBtnType(0);
        parts_.buttons.betsEnabled(true);
    }
    // Cleared in both branches: touchGo returns at once while this flag is set, so automatic play
    // would stall after one spin.
    parts_.stopGame = false;
}

void SHZMainGameLayerScreen::setWindowTypes(const SHZMainGameRules::Board& board) {
    parts_.grid.symbolsShown(board);
}

// --- leaving

void SHZMainGameLayerScreen::backRoom() {
    // The back button, the key handler and the idle count all end here; the flag keeps a second
    // call from sending another logout.
    if (scene_._isBack) return;
    scene_._isBack = true;
    HCGameModel::sendLogoutMsg();
    // Five seconds after the logout the room list is shown. The key carries the screen's prefix,
    // so closing the screen earlier cancels the wait, and number 11 lies outside the spin cycle's
    // timers, so opening the win panel does not.
    services().HCUtilsCoroutine().waitByKey(std::string(_theTimerKey) + std::to_string(kLeaveTimer), 5,
                                            [](const std::any&) {
                                                services().HCUIManager().showScene(
                                                    HCRoomListView::viewClass().viewName());
                                            });
}
