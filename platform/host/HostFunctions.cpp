/*
 * Looks up a host function by name and runs it, turning exceptions derived from std::exception
 * into an empty result so they do not reach the caller.
 */
#include "host/HostFunctions.h"

#include <exception>

#include "engine/base/Log.h"

namespace host {

std::vector<HostValue> HostFunctions::call(const std::string& name,
                                           const std::vector<HostValue>& args) const {
    auto found = functions_.find(name);
    if (found == functions_.end()) {
        HC_LOG(Warn) << "callHostFunction: no host function \"" << name << "\"";
        return {};
    }
    try {
        std::vector<HostValue> results = found->second(args);
        // Only longer lists are resized; a shorter one is not padded with nulls.
        if (results.size() > kMaxHostFunctionResults) results.resize(kMaxHostFunctionResults);
        return results;
    } catch (const std::exception& e) {
        HC_LOG(Error) << "callHostFunction \"" << name << "\" failed: " << e.what();
        return {};
    }
}

}  // namespace host
