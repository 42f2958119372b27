#pragma once
// The platform the client believes it runs on; a host setting, so that every platform's path runs here.
#include <optional>
#include <string_view>

namespace host {

enum class Platform { Windows, Android, IPhone, IPad };

// "windows", "android", "iphone", "ipad"
std::string_view platformName(Platform platform);
std::optional<Platform> parsePlatform(std::string_view name);
inline bool isIos(Platform platform) {
    return platform == Platform::IPhone || platform == Platform::IPad;
}

}  // namespace host
