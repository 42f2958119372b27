/*
 * Keeps the program's one session, built on first use.
 */
#include "app/HCSession.h"

#include <memory>

namespace {
std::unique_ptr<HCSession>& instance() {
    static std::unique_ptr<HCSession> current = std::make_unique<HCSession>();
    return current;
}
}  // namespace

void HCSession::logout() {
    HCUserInfo = nullptr;
    HCBaseBet.reset();
    HCCurrentGameName.clear();
    HCCurrentRoomName.clear();
    phoneNum.clear();
    pwd.clear();
    captcha.clear();
}

void HCSession::reset() {
    // Destroys the old session, so a reference that session() gave earlier must not be used after
    // this.
    instance() = std::make_unique<HCSession>();
}

HCSession& session() {
    return *instance();
}
