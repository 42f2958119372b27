/*
 * Finds a seat in the table's state by seat name, user id or chair, and returns a pointer into
 * playerAll or null.
 */
#include "app/games/ddz/DDZTableState.h"

#include "app/core/HCFields.h"

namespace {

using Json = nlohmann::ordered_json;
using HCFields::field;

}  // namespace

std::string DDZTableState::asText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Null, fractions, booleans, arrays and objects all end as the empty text.
    if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
    return {};
}

DDZPlayer* DDZTableState::playerBySeat(const std::string& seat) {
    for (DDZPlayer& player : playerAll) {
        if (player.seat == seat) return &player;
    }
    return nullptr;
}

DDZPlayer* DDZTableState::playerByID(const Json& userid) {
    const std::string wanted = asText(userid);
    // An empty text would otherwise match a filled seat whose own id has no text form.
    if (wanted.empty()) return nullptr;
    for (DDZPlayer& player : playerAll) {
        if (!player.empty() && asText(field(player.info, "userid")) == wanted) return &player;
    }
    return nullptr;
}

DDZPlayer* DDZTableState::playerByChairID(const Json& chair) {
    if (chair.is_null()) return nullptr;
    for (DDZPlayer& player : playerAll) {
        // Compared as JSON, not as text: the number 1 does not match the string "1".
        if (!player.empty() && field(player.info, "chairid") == chair) return &player;
    }
    return nullptr;
}

