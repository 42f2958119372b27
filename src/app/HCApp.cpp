/*
 * Seeds HCRandom when the application is created; starts within the same second share a seed.
 */
#include "app/HCApp.h"

#include <chrono>

#include "app/core/HCRandom.h"

void HCApp::onCreate() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    HCRandom::seed(static_cast<std::uint32_t>(seconds.count()));
}
