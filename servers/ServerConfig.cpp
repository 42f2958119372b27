/*
 * Reads two settings from the environment at each call; a variable that is unset or empty falls
 * back to the build's value.
 */
#include "servers/ServerConfig.h"

#include <cstdlib>

namespace servers {

std::string defaultPasswordSetting() {
    if (const char* set = std::getenv("HALL_DEFAULT_PASSWORD"); set && *set) return set;
    return HC_BUILT_IN_DEFAULT_PASSWORD;
}

std::string paymentSecretSetting() {
    if (const char* set = std::getenv("HALL_PAYMENT_SECRET"); set && *set) return set;
    return HC_BUILT_IN_PAYMENT_SECRET;
}

}  // namespace servers
