#pragma once
// The landlord table's state: a plain struct of the phase record and the three seats, held by the model
// (DDZModel) and read by the table screen as a const reference.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/games/ddz/DDZGameInfo.h"
#include "app/games/ddz/modules/player/DDZPlayer.h"

// The phase record and the seats User, Left and Right, in this order.
struct DDZTableState {
    using Json = nlohmann::ordered_json;

    DDZGameInfo gameInfo;
    std::array<DDZPlayer, 3> playerAll{DDZPlayer("User"), DDZPlayer("Left"), DDZPlayer("Right")};

    DDZPlayer& playerUser() { return playerAll[0]; }
    const DDZPlayer& playerUser() const { return playerAll[0]; }
    // The seat of that name, or null.
    DDZPlayer* playerBySeat(const std::string& seat);
    // The filled seat whose player has that user id (compared as text), or null.
    DDZPlayer* playerByID(const Json& userid);
    // The filled seat whose player sits at that chair, or null.
    DDZPlayer* playerByChairID(const Json& chair);

    // The user leads: the last play is the user's own.
    bool userLeads() const { return gameInfo.playerLastPlay == std::optional<std::string>("User"); }

    // A chair or user reference as text: a number in decimals, a text as it is, nothing as "".
    static std::string asText(const Json& value);

    bool operator==(const DDZTableState&) const = default;
};
