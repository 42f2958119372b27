#pragma once
// The landlord table's twelve components, made once per table in this order: luck box, clock, game
// panel, user panel, settings, talk, counter, result, player details, trustee, animator, sound. Only the
// game panel (a view of its own, shown over the table) does anything; the other eleven only note what
// they are asked in `calls`, as does the game panel's part of the table's contract.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/ddz/modules/components/DDZComponents.h"

class DDZGamePanel;
class ViewBase;

class DDZModules {
public:
    using Json = nlohmann::ordered_json;

    DDZModules() = default;
    DDZModules(const DDZModules&) = delete;
    DDZModules& operator=(const DDZModules&) = delete;

    // Makes the components for the table view (the game panel shown over it) and returns them.
    DDZModules& init(const std::shared_ptr<ViewBase>& table);

    // The game panel, while the table shows it.
    std::shared_ptr<DDZGamePanel> gamePanel() const { return gamePanel_.lock(); }
    // What the table tells the game panel.
    void updateGameInfo(const Json& checkin);
    void updateMutipleScore(const Json& multiple);
    // Cards (-1 face down), or none for the system view; the bottom cards' multiple.
    void updateLandlordPokers(const std::optional<std::vector<int>>& cards, const Json& multiple);
    void updateRobotEnable(bool enable);

    // Declared first: every component notes into it.
    DDZCallLog calls;

    DDZLuckbox luckbox{calls};
    DDZClock clock{calls};
    // (the game panel: gamePanel())
    DDZUserPanel userPanel{calls};
    DDZSettings settings{calls};
    DDZTalk talk{calls};
    DDZCounter counter{calls};
    DDZGameResult gameresult{calls};
    DDZPlayerInfo playerinfo{calls};
    DDZRobot robot{calls};
    DDZAnimator animator{calls};
    DDZSound sound{calls};

private:
    void note(std::string line) { ddzNote(calls, std::move(line)); }

    std::weak_ptr<DDZGamePanel> gamePanel_;
};
