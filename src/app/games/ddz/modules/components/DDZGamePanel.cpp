/*
 * Fills and switches the nodes of the table's top band. Data arrives as JSON from the table,
 * becomes text through shownValue and goes into labels or picture names; nodes are looked up by
 * name at each use, and one that is missing is passed over. Two keyed waits drive the panel by
 * time: one refreshes the clock, the other puts the navigation view away again. The system view
 * and the bottom cards share one place, so showLandlordPokers sets both together.
 */
#include "app/games/ddz/modules/components/DDZGamePanel.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// The cast gives null for a missing node as well as for one that is not a text, so callers can
// hand over a field lookup unchecked.
void setText(const engine::NodePtr& node, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

std::string shownValue(const nlohmann::ordered_json& value) {
    // A string is taken bare, since dump would put quotes around it. Null, booleans, arrays and
    // objects give an empty text, which blanks a label.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    return {};
}

}  // namespace

HC_VIEW(DDZGamePanel, ViewBase, "app.games", "ddz.modules.components.DDZGamePanel",
        .RESOURCE_FILENAME = "DDZ_GamePanel", .RESOURCE_PREFIX = "DDZ_GPanel_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{
            {"DDZ_GPanel_Button_Pokers", &DDZGamePanel::onClickLandlordPokers},
            {"DDZ_GPanel_Button_Switch", &DDZGamePanel::onClickNavSwitch},
            {"DDZ_GPanel_Button_Exit", &DDZGamePanel::onClickExit},
            {"DDZ_GPanel_Button_Setting", &DDZGamePanel::onClickSettings},
            {"DDZ_GPanel_Button_Robot", &DDZGamePanel::onClickRobot},
            {"DDZ_GPanel_Button_Talk", &DDZGamePanel::onClickTalk}});

std::string DDZGamePanel::formatTime(const std::tm& local) {
    // The text takes 7 characters and the closing zero, for example "09 : 05" for five past nine.
    char text[16];
    std::strftime(text, sizeof text, "%H : %M", &local);
    return text;
}

void DDZGamePanel::onCreate() {
    ViewBase::onCreate();
    if (auto grid = field("DDZ_GPanel_Layout_Pokers")) {
        HCUtilsView::setHCGridConfig(*grid, {.startCorner = "center_center",
                                             .cellSize = engine::Size{42, 57},
                                             .positionSpacing = engine::Vec2{44, -57},
                                             .horizontalFirst = true});
    }
    if (auto signal = std::dynamic_pointer_cast<engine::ui::ImageView>(field("DDZ_GPanel_Image_Signal")))
        HCUtilsView::loadHCTexture(*signal, "ddz_gpanel_info_signal_2");
    // Sets the time at once, so that the label does not depend on the first run of the wait below.
    updateTime();
    // The wait's callback holds the panel weakly: it does not keep a closed panel alive, and once
    // the panel is gone the lock gives null and the callback does nothing.
    std::weak_ptr<ViewBase> self = std::static_pointer_cast<ViewBase>(shared_from_this());
    services().HCUtilsCoroutine().waitByKey(
        kTimeKey, 60,
        [self](const std::any&) {
            if (auto panel = std::dynamic_pointer_cast<DDZGamePanel>(self.lock())) panel->updateTime();
        },
        {}, -1);
}

void DDZGamePanel::updateTime() {
    const engine::NodePtr text = field("DDZ_GPanel_Text_Time");
    if (!text) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share one static buffer.
    localtime_r(&now, &local);
    setText(text, formatTime(local));
}

void DDZGamePanel::updateGameInfo(const Json& checkin) {
    setText(field("DDZ_GPanel_Text_BaseScore"), shownValue(HCFields::field(checkin, "cellscore")));
    setText(field("DDZ_GPanel_Text_MutipleScore"), shownValue(HCFields::field(checkin, "ratio")));
}

void DDZGamePanel::updateMutipleScore(const Json& multiple) {
    setText(field("DDZ_GPanel_Text_MutipleScore"), shownValue(multiple));
}

void DDZGamePanel::updateLandlordPokers(const std::optional<std::vector<int>>& cards, const Json& multiple) {
    if (auto grid = field("DDZ_GPanel_Layout_Pokers")) {
        // The old cards go first, or the new faces would be added behind them in the grid.
        grid->removeAllChildren();
        if (cards) DDZPoker::createSmallPokers(*cards, *grid);
    }
    // An empty list still counts as cards: it shows the cards node with an empty grid. Just
    // nullopt brings back the system view.
    showLandlordPokers(cards.has_value());
    // The multiple becomes part of the picture's name: 3 asks for "ddz_gpanel_info_double_3", and
    // a value without a text, such as null, falls back to "ddz_gpanel_info_double_1".
    const std::string times = shownValue(multiple);
    if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(field("DDZ_GPanel_Image_Double")))
        HCUtilsView::loadHCTexture(*image,
                                   "ddz_gpanel_info_double_" + (times.empty() ? std::string("1") : times));
}

void DDZGamePanel::showLandlordPokers(bool show) {
    if (auto pokers = field("DDZ_GPanel_Node_Pokers")) pokers->setVisible(show);
    if (auto system = field("DDZ_GPanel_Node_System")) system->setVisible(!show);
}

void DDZGamePanel::onClickLandlordPokers() {
    const engine::NodePtr system = field("DDZ_GPanel_Node_System");
    // Toggles by what is visible now: a visible system view gives way to the cards, otherwise it
    // comes back. If the system node is missing the result is false, so the cards are hidden.
    showLandlordPokers(system && system->isVisible());
}

void DDZGamePanel::onClickNavSwitch() {
    HCUtilsCoroutine& waits = services().HCUtilsCoroutine();
    // Stops a pending return before switching. Without this, pressing Switch again within the 3 s
    // would leave the old wait running, and it would flip the panel once more.
    waits.stopByKey(kSwitchKey);
    showNavigation = !showNavigation;
    // The two nodes swap heights. The first press sets showNavigation, moving the info node to y
    // 132 and the navigation node to y 44; the next call moves them back.
    if (auto info = field("DDZ_GPanel_Node_Info"))
        info->setPosition({kViewX, showNavigation ? kBackY : kFrontY});
    if (auto nav = field("DDZ_GPanel_Node_Nav"))
        nav->setPosition({kViewX, showNavigation ? kFrontY : kBackY});
    // Only bringing the navigation in starts a wait. The wait calls this same method, which then
    // finds the flag set, clears it and returns here, so the cycle ends.
    if (!showNavigation) return;
    std::weak_ptr<ViewBase> self = std::static_pointer_cast<ViewBase>(shared_from_this());
    waits.waitByKey(kSwitchKey, 3, [self](const std::any&) {
        if (auto panel = std::dynamic_pointer_cast<DDZGamePanel>(self.lock())) panel->onClickNavSwitch();
    });
}

void DDZGamePanel::onClickExit() {
    services().HCUIManager().showScene(HCLoginView::viewClass().viewName());
}
