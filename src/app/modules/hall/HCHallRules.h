#pragma once
// The hall's decisions, apart from its nodes: the red dots, which buttons the feature switches show,
// the footprint buttons, the daily sign-in check and the banner addresses.
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsCommon.h"

namespace HCHallRules {

// The task and free-gold dots from the red-dot reply and the stored "signInKey".
struct RedDots {
    bool task = true;
    bool freeGold = true;
    bool operator==(const RedDots&) const = default;
};
RedDots redDots(const nlohmann::ordered_json& reply, const std::string& signInKey);

// The hall's buttons that a feature switch shows or hides, each with its switch key.
const std::vector<std::pair<std::string, std::string>>& switchedButtons();
// A switch the table lacks counts as on.
bool switchOn(const FeatureSwitchTable& switches, const std::string& key);

// The footprint buttons: each shows its game's picture, or nothing (hidden); the text "您还没有玩过其他游戏"
// shows only when neither game was played.
struct Footprints {
    std::array<std::optional<std::string>, 2> image;  // "Hall/Source/Image/Hall_smail<key>_sp.png"
    bool footTextShown = false;
};
Footprints footprints(const std::array<HCMostPlayed, 2>& mostPlayed, const FeatureSwitchTable& switches);

// The daily sign-in check. `storedUserId` and `storedTime` are what "userIDKey" and "signInTimeKey"
// hold; the caller stores `now` under "signInTimeKey" and the player's id under "userIDKey" in every
// case. The state is asked for when the stored time is gone (another player, never stored, no number)
// or falls on another local date than now.
struct SignInCheck {
    bool otherPlayer = false;  // "signInTimeKey" is emptied first
    bool ask = false;
};
SignInCheck signInCheck(std::time_t now, const std::string& storedUserId, const std::string& userId,
                        const std::string& storedTime);
// Year, month and day of the local date of a time.
std::array<int, 3> localDate(std::time_t time);

// The page a banner opens: its address with the channel id. An address from "/" on is a page of the web
// API at `webApiBase`; otherwise only http and https addresses load.
std::optional<std::string> bannerUrl(const std::string& websrc, const std::string& spreadid,
                                     const std::string& webApiBase);

}  // namespace HCHallRules
