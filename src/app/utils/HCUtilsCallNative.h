#pragma once
// The host's generic function, called by name ("getCardAndType" for the hold'em hand type).
#include <string>
#include <vector>

#include "host/HostServices.h"

class HCUtilsCallNative {
public:
    HCUtilsCallNative();

    // The first four results of the host's function; none without a host or for an unknown name.
    std::vector<host::HostValue> callHostFunction(const std::string& name,
                                                  const std::vector<host::HostValue>& args);
};
