#include "app/modules/game/HCGameModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/utils/HCUtilsCommon.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

// The logon server's records carry the session's game ticket in Lottery; sent as PassWord, it (not the
// default password) proves the player to the game server. A record without one leaves the preset as set.
void putSessionTicket(std::optional<nlohmann::ordered_json>& preset) {
    if (!preset || !preset->is_object()) return;
    const std::int64_t ticket = HCFields::integer(session().HCUserInfo, "Lottery");
    if (ticket != 0) (*preset)["PassWord"] = std::to_string(ticket);
}

}  // namespace

const ModelClass& HCGameModel::modelClass() {
    static const ModelClass cls = ModelClass::declare<HCGameModel, ModelBase>("HCGameModel");
    return cls;
}

std::optional<HCGameModel::OpenLogin>& HCGameModel::openLogin() {
    static std::optional<OpenLogin> open;
    return open;
}

void HCGameModel::sendGameMsg(const MessageEntry& entry, const nlohmann::ordered_json& body) {
    if (body.is_null()) {
        services().HCSocketManager().sendMessage(entry);
    } else {
        services().HCSocketManager().sendMessage(entry, body);
    }
}

void HCGameModel::sendLoginMsg() {
    const std::shared_ptr<HCStateMachine>& clock = services().installed.HCStateMachine;
    if (clock) {
        openLogin() = OpenLogin{clock, clock->runtime()};
    } else {
        openLogin().reset();
        HC_LOG(Warn) << "HCGameModel: no HCStateMachine, the time of this game is not counted";
    }
    // No body of its own: the preset body goes out.
    putSessionTicket(CommonMsgDefine::LoginByUserIDRequest_151_0.proto);
    services().HCSocketManager().sendMessage(CommonMsgDefine::LoginByUserIDRequest_151_0);
}

std::optional<std::int64_t> HCGameModel::playGameTime() {
    const std::optional<OpenLogin>& open = openLogin();
    if (!open) return std::nullopt;
    const std::shared_ptr<HCStateMachine> clock = open->clock.lock();
    if (!clock || clock != services().installed.HCStateMachine) return std::nullopt;
    return open->at;
}

void HCGameModel::sendLogoutMsg() {
    if (const std::optional<std::int64_t> since = playGameTime()) {
        const std::string key = session().HCCurrentGameName + "Time";
        const std::int64_t played = std::max<std::int64_t>(0, services().HCStateMachine().runtime() - *since);
        engine::KeyValueStore& settings = services().settings();
        settings.setString(key, std::to_string(HCUtilsCommon::addPlayTime(
                                    HCUtilsCommon::playTimeMs(settings.getString(key)), played)));
    }
    // Counted once: a second logout of the same login adds nothing.
    openLogin().reset();
    services().HCSocketManager().sendMessage(RequestLogout_151_1);
}
