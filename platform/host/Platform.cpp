/*
 * Converts platforms to names and back through one shared table, so both directions agree.
 */
#include "host/Platform.h"

#include <array>
#include <utility>

namespace host {

namespace {
constexpr std::array<std::pair<Platform, std::string_view>, 4> kNames{{
    {Platform::Windows, "windows"},
    {Platform::Android, "android"},
    {Platform::IPhone, "iphone"},
    {Platform::IPad, "ipad"},
}};
}  // namespace

std::string_view platformName(Platform platform) {
    for (const auto& [value, name] : kNames)
        if (value == platform) return name;
    // A value outside the table still gets a name here, whereas an unknown name parses to nullopt.
    return "windows";
}

std::optional<Platform> parsePlatform(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace host
