/*
 * Sets up the components of one table and passes the table's news on to the game panel. Each
 * update goes first to the panel, if it still exists, and then into the shared call log, so the
 * log has its line with or without a panel. A failure to make the panel does not stop init: the
 * remaining components are still prepared.
 */
#include "app/games/ddz/modules/components/DDZModules.h"

#include "app/games/ddz/modules/components/DDZGamePanel.h"
#include "engine/base/Log.h"
#include "packages/mvc/AppBase.h"

namespace {

// Strings are written without quotes, all else as JSON, so a null appears as "null" instead of
// vanishing from the line.
std::string shown(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Above the seats, the hand row and the buttons.
constexpr int kPanelZ = 1000;

// The game panel made by its view name and shown over the table, or none when it cannot be made.
std::shared_ptr<DDZGamePanel> showGamePanel(ViewBase& table) {
    auto app = table.getApp();
    if (!app) return nullptr;
    // A std::exception from making or adding the view ends here as a log entry, and the caller
    // gets null.
    try {
        auto panel =
            std::dynamic_pointer_cast<DDZGamePanel>(app->createView(DDZGamePanel::viewClass().viewName()));
        // The cast gives null when the name yields another kind of view; that view is then not
        // added.
        if (panel) table.addChild(panel, kPanelZ);
        return panel;
    } catch (const std::exception& error) {
        HC_LOG(Error) << "landlord: no game panel: " << error.what();
        return nullptr;
    }
}

}  // namespace

DDZModules& DDZModules::init(const std::shared_ptr<ViewBase>& table) {
    luckbox.preInit(table);
    clock.preInit();
    // Noted before the attempt, so the line does not prove that a panel was made.
    note("gamePanel.preInit");
    // gamePanel_ is a weak pointer, so the panel lives on only through the table it was added to.
    if (table) gamePanel_ = showGamePanel(*table);
    userPanel.preInit(table);
    settings.preInit();
    talk.preInit(table);
    counter.preInit(table);
    gameresult.preInit(table);
    playerinfo.preInit(table);
    robot.preInit(table);
    animator.preInit();
    sound.init();
    return *this;
}

void DDZModules::updateGameInfo(const Json& checkin) {
    if (auto panel = gamePanel()) panel->updateGameInfo(checkin);
    // value() throws on JSON that is not an object, hence the checks. A cellscore of 10 and a
    // ratio of 2 end the line with "10 2"; a null check-in ends it with "null null".
    note("gamePanel.updateGameInfo " +
         shown(checkin.is_object() ? checkin.value("cellscore", Json()) : Json()) + " " +
         shown(checkin.is_object() ? checkin.value("ratio", Json()) : Json()));
}

void DDZModules::updateMutipleScore(const Json& multiple) {
    if (auto panel = gamePanel()) panel->updateMutipleScore(multiple);
    note("gamePanel.updateMutipleScore " + shown(multiple));
}

void DDZModules::updateLandlordPokers(const std::optional<std::vector<int>>& cards, const Json& multiple) {
    if (auto panel = gamePanel()) panel->updateLandlordPokers(cards, multiple);
    // "none" stands for nullopt and "[]" for an empty list, two cases the panel also treats
    // differently.
    note("gamePanel.updateLandlordPokers " + (cards ? ddzListed(*cards) : std::string("none")) + " " +
         shown(multiple));
}

void DDZModules::updateRobotEnable(bool enable) {
    if (auto panel = gamePanel()) panel->updateRobotEnable(enable);
    note(std::string("gamePanel.updateRobotEnable ") + (enable ? "true" : "false"));
}
