#pragma once
// The landlord table's game panel, "ddz.modules.components.DDZGamePanel" (layout "DDZ_GamePanel"), a
// band along the top of the table: base score, table multiple, the system view (signal and local time)
// or the bottom cards with their multiple, and a navigation view (Exit and the other table buttons) that
// the Switch button brings in for 3 s.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/mvc/ViewBase.h"

class DDZGamePanel : public ViewBase {
public:
    using Json = nlohmann::ordered_json;
    static const ViewClass& viewClass();

    static constexpr const char* kTimeKey = "DDZ_GamePanel_Time_Update";
    static constexpr const char* kSwitchKey = "DDZGamePanelSwitch";
    static constexpr float kViewX = 232;
    static constexpr float kFrontY = 44;
    static constexpr float kBackY = 132;

    // Two-digit hours, " : ", two-digit minutes.
    static std::string formatTime(const std::tm& local);

    void onCreate() override;
    void updateTime();
    // The check-in's base score and ratio.
    void updateGameInfo(const Json& checkin);
    void updateMutipleScore(const Json& multiple);
    // Cards (small faces; -1 face down) in place of the system view, or none for the system view; the
    // bottom cards' multiple image either way.
    void updateLandlordPokers(const std::optional<std::vector<int>>& cards, const Json& multiple);
    void showLandlordPokers(bool show);
    void onClickLandlordPokers();
    void onClickNavSwitch();
    // The login scene at once, with no logout.
    void onClickExit();
    void onClickSettings() {}
    void onClickRobot() {}
    void onClickTalk() {}
    void updateRobotEnable(bool) {}
    void _onMatchExit() {}
    void _onGameExit() {}

    bool showNavigation = false;
};
