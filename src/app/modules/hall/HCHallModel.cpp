/*
 * Requests the hall's data and passes the servers' replies on. NET_CALLBACK ties each message to
 * its handler; onCreate asks for the game servers and the user's record, while sign-in and red
 * dots wait for sendMessageMyGame. Handlers store what outlasts the hall in the session or
 * settings, and tell the view through HCHallModelView if it is there.
 */
#include "app/modules/hall/HCHallModel.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/GateMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/shop/HCRecharge.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

HC_MODEL(HCHallModel, ModelBase, "app.modules", "hall.HCHallModel", &HCHallModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCHallModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<GateMsgDefine, LogonMsgDefine>();
    return {
        on<HCHallModel>(LogonMsgDefine::CallReplyUserRecharge_1_2, &HCHallModel::paySuccess),
        on<HCHallModel>(LogonMsgDefine::CallReplyUserSignInInfo_2_1, &HCHallModel::querySignInData),
        on<HCHallModel>(GateMsgDefine::CallReplyGameServerInfo_100_0, &HCHallModel::gameServerListHandler),
        on<HCHallModel>(LogonMsgDefine::CallReplyMessage_0_3, &HCHallModel::receiveNotication),
        on<HCHallModel>(LogonMsgDefine::CallReplyUserInfo_1_0, &HCHallModel::receiveUserInfo),
        on<HCHallModel>(LogonMsgDefine::CallReplyRedDot_1_6, &HCHallModel::queryRedDot),
    };
}

void HCHallModel::onCreate() {
    ModelBase::onCreate();
    // The replies arrive later, in gameServerListHandler and receiveUserInfo; until then the
    // session keeps what it held.
    services().HCSocketManager().sendMessage(GateMsgDefine::CallReplyGameServerInfo_100_0);
    services().HCSocketManager().sendMessage(LogonMsgDefine::CallReplyUserInfo_1_0);
}

// Code 0 asks for the sign-in state and 1 for the red dots; any other code sends nothing.
void HCHallModel::sendMessageMyGame(int code) {
    if (code == 0) {
        // Set before the request goes out, because querySignInData opens the sign-in popup only
        // while this is true.
        LocalDataSystem::instance().isAtou = true;
        services().HCSocketManager().sendMessage(LogonMsgDefine::CallReplyUserSignInInfo_2_1);
    } else if (code == 1) {
        services().HCSocketManager().sendMessage(LogonMsgDefine::CallReplyRedDot_1_6);
    }
}

void HCHallModel::gameLogin(const RoomEntry& room) {
    HCGameEntry::gameLogin(room);
}

// Null when no view is attached or the view does not implement HCHallModelView, so callers test it
// each time. The pointer owns nothing and is meant for use at once.
HCHallModelView* HCHallModel::hallView() const {
    return dynamic_cast<HCHallModelView*>(getView().get());
}

void HCHallModel::paySuccess(const NetMessage& message) {
    // The recharge is booked even without a view; only showing the new total depends on one.
    const std::int64_t total = HCRecharge::paySuccess(message.record());
    if (auto* view = hallView()) view->showScore(total);
}

void HCHallModel::querySignInData(const NetMessage& message) {
    const nlohmann::ordered_json& reply = message.record();
    // A reply that is no object, or has no "IsSigned", counts as not signed in.
    const bool signedIn = reply.is_object() && reply.value("IsSigned", false);
    if (!signedIn && LocalDataSystem::instance().isAtou) {
        // The popup reads this same reply: its handler registers while this one runs.
        if (auto view = getView()) view->showWithNode(LocalDataSystem::signInResourceKey);
        return;
    }
    services().settings().setString(LocalDataSystem::signInKey, "true");
}

void HCHallModel::gameServerListHandler(const NetMessage& message) {
    const nlohmann::ordered_json& reply = message.record();
    // Without "Options" the room list stays as it is.
    if (!reply.is_object() || !reply.contains("Options")) return;
    session().HCRoomList.addGameServerInfo(reply["Options"]);
}

void HCHallModel::receiveNotication(const NetMessage& message) {
    // Stored first, so a notice that arrives while no hall view is attached is kept in the
    // session.
    session().HallNoticeArray.push_back(message.record());
    if (auto* view = hallView()) view->showNotice(message.record());
}

void HCHallModel::receiveUserInfo(const NetMessage& message) {
    // Replaces the whole record, not single fields. HCGameEntry::gameLogin later takes the
    // "UserID" from it.
    session().HCUserInfo = message.record();
    if (auto* view = hallView()) view->showScore(HCFields::integer(session().HCUserInfo, "Score"));
}

void HCHallModel::queryRedDot(const NetMessage& message) {
    // Read anew for each reply, since querySignInData may have changed the setting since the last
    // one.
    const std::string signInKey =
        services().settings().getString(LocalDataSystem::signInKey);
    if (auto* view = hallView()) view->showRedDots(HCHallRules::redDots(message.record(), signInKey));
}

