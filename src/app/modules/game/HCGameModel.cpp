#include "app/modules/game/HCGameModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/core/HCStateMachine.h"
#include "app/manager/HCSocketManager.h"
#include "app/modules/proto/CommonMsgDefine.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

HCSocketManager& sockets() {
    if (!HC().HCSocketManager) throw std::runtime_error("HCGameModel: HCSocketManager is not created");
    return *HC().HCSocketManager;
}

// A stored play time: absent or "" is 0, any other text the number it spells (0 when it spells none).
std::int64_t storedPlayTime(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value)) {
        HC_LOG(Warn) << "HCGameModel: play time \"" << text << "\" is no number; counted as 0";
        return 0;
    }
    return static_cast<std::int64_t>(value);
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
        sockets().sendMessage(entry);
    } else {
        sockets().sendMessage(entry, body);
    }
}

void HCGameModel::sendLoginMsg() {
    const std::shared_ptr<HCStateMachine>& clock = HC().HCStateMachine;
    if (clock) {
        openLogin() = OpenLogin{clock, clock->runtime()};
    } else {
        openLogin().reset();
        HC_LOG(Warn) << "HCGameModel: no HCStateMachine, the time of this game is not counted";
    }
    // No body of its own: the preset body goes out.
    sockets().sendMessage(CommonMsgDefine::LoginByUserIDRequest_151_0);
}

std::optional<std::int64_t> HCGameModel::playGameTime() {
    const std::optional<OpenLogin>& open = openLogin();
    if (!open) return std::nullopt;
    const std::shared_ptr<HCStateMachine> clock = open->clock.lock();
    if (!clock || clock != HC().HCStateMachine) return std::nullopt;
    return open->at;
}

void HCGameModel::sendLogoutMsg() {
    HCGlobals& g = HC();
    if (const std::optional<std::int64_t> since = playGameTime()) {
        const std::string key = g.HCCurrentGameName + "Time";
        const std::int64_t played = std::max<std::int64_t>(0, g.HCStateMachine->runtime() - *since);
        if (g.settings) {
            const std::int64_t total = storedPlayTime(g.settings->getString(key)) + played;
            g.settings->setString(key, std::to_string(total));
        } else {
            HC_LOG(Warn) << "HCGameModel: no device settings, " << played << " ms of " << key << " are lost";
        }
    }
    // Counted once: a second logout of the same login adds nothing.
    openLogin().reset();
    sockets().sendMessage(RequestLogout_151_1);
}
