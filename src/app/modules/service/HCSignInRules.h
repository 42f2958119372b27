#pragma once
// The seven-day sign-in board as the server's two replies change it: plain functions over the day table
// of LocalDataSystem, with no node and no service.
#include <array>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/modules/public/LocalDataSystem.h"

namespace HCSignInRules {

using Days = std::array<HCSignInBoard, 7>;

// What an info reply leaves to show besides the days.
struct InfoShown {
    bool isSigned = false;     // stored as "signInKey"
    bool buttonShown = true;   // the sign-in button
    bool operator==(const InfoShown&) const = default;
};

// The info reply (2, 1): `Counts` days signed (negative read as 0, 7 or more as 6), today's board
// waiting unless `IsSigned`, day 1 waiting whatever `IsSigned` says when none is signed; the rewards of
// `Score` in day order, a day without an entry keeping its last reward. Days no rule names keep their
// state.
InfoShown applyInfo(Days& days, const nlohmann::ordered_json& reply);

// The result reply (2, 2).
struct Result {
    bool signedIn = false;        // ErrorCode 0
    std::optional<int> day;       // the day signed, only for a Counts of 1 to 7
    std::int64_t score = 0;       // the coins credited
};
// A signed-in result marks its day signed; any other reply changes nothing.
Result applyResult(Days& days, const nlohmann::ordered_json& reply);

}  // namespace HCSignInRules
