#pragma once
// The host's generic functions, called by name through callHostFunction.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/HostServices.h"

namespace host {

inline constexpr std::size_t kMaxHostFunctionResults = 4;

class HostFunctions {
public:
    using Function = std::function<std::vector<HostValue>(const std::vector<HostValue>&)>;

    void registerFunction(const std::string& name, Function function) {
        functions_[name] = std::move(function);
    }
    bool has(const std::string& name) const { return functions_.count(name) != 0; }

    // At most four results. An unknown name, or a function that throws, gives none and a log line.
    std::vector<HostValue> call(const std::string& name, const std::vector<HostValue>& args) const;

private:
    std::map<std::string, Function> functions_;
};

}  // namespace host
