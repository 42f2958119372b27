#pragma once
// "getCardAndType": the hold'em player's best hand among two hole cards and five board places.
#include "host/HostFunctions.h"

namespace host {

inline constexpr const char* kHandTypeFunction = "getCardAndType";

// Seven card bytes (0 for a place not dealt) → one text "<type>_<best cards>"; anything else gives no
// result and a log line.
std::vector<HostValue> handTypeOf(const std::vector<HostValue>& args);

void registerStandardFunctions(HostFunctions& functions);

}  // namespace host
