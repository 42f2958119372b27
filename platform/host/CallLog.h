#pragma once
// The host's record of what the client asked of it: bridge operations, platform-class methods and host
// functions, in the order they were called, so tests and tools can inspect them.
#include <string>
#include <vector>

#include "host/HostServices.h"

namespace host {

struct RecordedCall {
    std::string target;  // "HCHostBridge", "AppActivity", "AppController", "IosBridge", "callHostFunction"
    std::string method;
    std::vector<HostValue> args;
};

class CallLog {
public:
    void record(std::string target, std::string method, std::vector<HostValue> args = {}) {
        calls_.push_back({std::move(target), std::move(method), std::move(args)});
    }
    const std::vector<RecordedCall>& all() const { return calls_; }
    std::vector<RecordedCall> to(const std::string& target, const std::string& method) const {
        std::vector<RecordedCall> found;
        for (const auto& call : calls_)
            if (call.target == target && call.method == method) found.push_back(call);
        return found;
    }
    std::size_t count(const std::string& target, const std::string& method) const {
        return to(target, method).size();
    }
    void clear() { calls_.clear(); }

private:
    std::vector<RecordedCall> calls_;
};

}  // namespace host
