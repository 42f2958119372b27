/*
 * Keeps one process-wide base address in a function-local static and joins paths to it by plain
 * concatenation; a candidate is trimmed and checked before it replaces the stored value.
 */
#include "app/modules/notice/HCWebApi.h"

#include "engine/base/Log.h"

namespace {

std::string& base() {
    static std::string address = HCWebApi::kDefaultBase;
    return address;
}

bool hasHost(std::string_view address, std::string_view scheme) {
    if (!address.starts_with(scheme)) return false;
    const std::string_view rest = address.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n?#") == std::string_view::npos;
}

}  // namespace

const std::string& HCWebApi::baseAddress() {
    return base();
}

bool HCWebApi::setBaseAddress(std::string_view address) {
    while (address.ends_with('/'))
        address.remove_suffix(1);
    if (!hasHost(address, "https://") && !hasHost(address, "http://")) {
        HC_LOG(Warn) << "HCWebApi: \"" << address << "\" is not an http or https address; keeping " << base();
        return false;
    }
    base() = std::string(address);
    return true;
}

std::string HCWebApi::url(std::string_view path) {
    return base() + std::string(path);
}
