/*
 * Keeps one HCGlobals for the process, built on first use; resetForTests replaces it, which ends
 * references taken from HC().
 */
#include "app/HCGlobals.h"

namespace {
std::unique_ptr<HCGlobals>& instance() {
    static std::unique_ptr<HCGlobals> globals = std::make_unique<HCGlobals>();
    return globals;
}
}  // namespace

HCGlobals::HCGlobals() = default;
HCGlobals::~HCGlobals() = default;

void HCGlobals::resetForTests() {
    instance() = std::make_unique<HCGlobals>();
}

HCGlobals& HC() {
    return *instance();
}
