#include "app/games/ddz/modules/components/DDZModules.h"

#include "app/games/ddz/modules/components/DDZGamePanel.h"
#include "engine/base/Log.h"
#include "packages/mvc/AppBase.h"

namespace {

std::string listed(const std::vector<int>& cards) {
    std::string text = "[";
    for (std::size_t i = 0; i < cards.size(); ++i)
        text += (i ? "," : "") + std::to_string(cards[i]);
    return text + "]";
}

std::string shown(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Above the seats, the hand row and the buttons.
constexpr int kPanelZ = 1000;

}  // namespace

void DDZModules::init(ViewBase& table) {
    auto app = table.getApp();
    if (!app) return;
    try {
        auto panel =
            std::dynamic_pointer_cast<DDZGamePanel>(app->createView(DDZGamePanel::viewClass().viewName()));
        if (!panel) return;
        table.addChild(panel, kPanelZ);
        gamePanel_ = panel;
    } catch (const std::exception& error) {
        HC_LOG(Error) << "landlord: no game panel: " << error.what();
    }
}

void DDZModules::updateGameInfo(const Json& checkin) {
    if (auto panel = gamePanel()) panel->updateGameInfo(checkin);
    record("gamePanel.updateGameInfo " +
           shown(checkin.is_object() ? checkin.value("cellscore", Json()) : Json()) + " " +
           shown(checkin.is_object() ? checkin.value("ratio", Json()) : Json()));
}

void DDZModules::updateMutipleScore(const Json& multiple) {
    if (auto panel = gamePanel()) panel->updateMutipleScore(multiple);
    record("gamePanel.updateMutipleScore " + shown(multiple));
}

void DDZModules::updateLandlordPokers(const std::optional<std::vector<int>>& cards, const Json& multiple) {
    if (auto panel = gamePanel()) panel->updateLandlordPokers(cards, multiple);
    record("gamePanel.updateLandlordPokers " + (cards ? listed(*cards) : std::string("none")) + " " +
           shown(multiple));
}

void DDZModules::updateRobotEnable(bool enable) {
    if (auto panel = gamePanel()) panel->updateRobotEnable(enable);
    record(std::string("gamePanel.updateRobotEnable ") + (enable ? "true" : "false"));
}

void DDZModules::playPokerAnimator(int type) {
    record("animator.playPokerAnimator " + std::to_string(type));
}

void DDZModules::playSpringAnimator() {
    record("animator.playSpringAnimator");
}

void DDZModules::playPlayerAvatarTurned(const std::string& seat) {
    record("animator.playPlayerAvatarTurned " + seat);
}

void DDZModules::playPlayerAvatarCome(const std::string& seat) {
    record("animator.playPlayerAvatarCome " + seat);
}

void DDZModules::playSound(const std::string& name) {
    record("sound.playSound " + name);
}

void DDZModules::playSoundByPlayer(const std::string& name, const std::string& seat) {
    record("sound.playSoundByPlayer " + name + " " + seat);
}

void DDZModules::playPokerSound(int type, int mainValue, const std::string& seat) {
    record("sound.playPokerSound " + std::to_string(type) + " " + std::to_string(mainValue) + " " + seat);
}

void DDZModules::counterReset(const std::vector<int>& cards) {
    record("counter.counterReset " + listed(cards));
}

void DDZModules::counterCut(const std::vector<int>& cards) {
    record("counter.counterCut " + listed(cards));
}

void DDZModules::showLimitInfo(bool show) {
    record(std::string("counter.showLimitInfo ") + (show ? "true" : "false"));
}

void DDZModules::showWithInfo(const Json& result) {
    record("gameresult.showWithInfo " + result.dump());
}

void DDZModules::updateUserPanel() {
    record("userPanel.updateInfo");
}

void DDZModules::updateLuckbox() {
    record("luckbox.updateLuckbox");
}

void DDZModules::resetRobot() {
    record("robot.resetStatus");
}

void DDZModules::switchRobot(bool on) {
    record(std::string("robot.switchRobot ") + (on ? "true" : "false"));
}

void DDZModules::showClock(const std::optional<std::string>& seat, int seconds) {
    record("clock.showClock " + (seat ? *seat + " " + std::to_string(seconds) : std::string("none")));
}
