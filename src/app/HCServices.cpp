/*
 * Holds the client's single HCServices object, built on the first services() call and reached
 * through it.
 */
#include "app/HCServices.h"

#include <stdexcept>

#include "host/HostServices.h"

namespace {
std::unique_ptr<HCServices>& instance() {
    static std::unique_ptr<HCServices> built = std::make_unique<HCServices>();
    return built;
}
}  // namespace

HCServices::HCServices() = default;
HCServices::~HCServices() = default;

// The empty replacement is in place before the old services are destroyed, so a destructor that
// calls services() meets the new object.
void HCServices::shutdown() {
    instance() = std::make_unique<HCServices>();
}

void HCServices::missing(const char* name) {
    throw std::logic_error(std::string("HCServices: ") + name + " is not created");
}

std::string HCServices::platform() const {
    return installed.HCHostBridge ? installed.HCHostBridge->platform() : std::string();
}

HCServices& services() {
    return *instance();
}
