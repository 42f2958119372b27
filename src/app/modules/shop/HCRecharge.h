#pragma once
// A credited recharge (the logon server's push 1/2) on a screen that answers it: the shop popup closes
// when it is open, the purchase-success popup opens with the amount, and the player's coins grow.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace HCRecharge {

// Returns the player's new coin total. A popup that cannot open is logged; the coins are added anyway.
std::int64_t paySuccess(const nlohmann::ordered_json& push);

}  // namespace HCRecharge
