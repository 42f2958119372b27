#pragma once
// The one reset of the client's state that every fixture starts and ends with: no service, no session
// and (for fixtures that draw) no engine state of an earlier test is left.
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "engine/core/Director.h"

namespace clienttest {

inline void resetServices() {
    HCServices::shutdown();
    HCSession::reset();
}

inline void resetEngineAndServices() {
    engine::Director::resetForTests();
    resetServices();
}

}  // namespace clienttest
