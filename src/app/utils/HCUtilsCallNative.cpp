/*
 * Forwards a call by name to the host bridge and cuts the results it hands back to a fixed
 * maximum.
 */
#include "app/utils/HCUtilsCallNative.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "engine/base/Log.h"
#include "host/HostServices.h"

namespace {
constexpr std::size_t kMaxResults = 4;
}

HCUtilsCallNative::HCUtilsCallNative() {
    HC_LOG(Info) << "HCUtilsCallNative start";
    HC_LOG(Info) << "HCUtilsCallNative OK";
}

std::vector<host::HostValue> HCUtilsCallNative::callHostFunction(const std::string& name,
                                                                 const std::vector<host::HostValue>& args) {
    std::vector<host::HostValue> results = services().HCHostBridge().callHostFunction(name, args);
    // Only a longer list is cut; a shorter one keeps its size, so callers cannot count on four
    // entries.
    if (results.size() > kMaxResults) results.resize(kMaxResults);
    return results;
}
