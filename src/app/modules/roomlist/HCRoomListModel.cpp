/*
 * Links the logon server's messages to the room list's view. Creation requests the player record;
 * the reply replaces the session's record and its Score goes to the view. A recharge push reaches
 * the view the same way, with the total that HCRecharge returns. The login of a chosen room is
 * passed straight on to HCGameEntry.
 */
#include "app/modules/roomlist/HCRoomListModel.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/game/HCGameEntry.h"
#include "app/modules/shop/HCRecharge.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

HC_MODEL(HCRoomListModel, ModelBase, "app.modules", "roomlist.HCRoomListModel",
         &HCRoomListModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCRoomListModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {
        on<HCRoomListModel>(LogonMsgDefine::CallReplyUserRecharge_1_2, &HCRoomListModel::paySuccess),
        on<HCRoomListModel>(LogonMsgDefine::CallReplyUserInfo_1_0, &HCRoomListModel::receiveUserInfo),
    };
}

void HCRoomListModel::onCreate() {
    ModelBase::onCreate();
    // The table of the game just left must not answer the next game's pairs.
    services().HCMsgManager().cleanGameProto();
    // Sent under the id that receiveUserInfo is registered for, so the answer arrives there.
    services().HCSocketManager().sendMessage(LogonMsgDefine::CallReplyUserInfo_1_0);
}

void HCRoomListModel::gameLogin(const RoomEntry& room) {
    HCGameEntry::gameLogin(room);
}

HCRoomListModelView* HCRoomListModel::listView() const {
    // Null when there is no view or it does not implement the interface; the handlers then skip
    // the display but have already done their data work.
    return dynamic_cast<HCRoomListModelView*>(getView().get());
}

void HCRoomListModel::paySuccess(const NetMessage& message) {
    const std::int64_t total = HCRecharge::paySuccess(message.record());
    if (auto* view = listView()) view->showScore(total);
}

void HCRoomListModel::receiveUserInfo(const NetMessage& message) {
    // The record is replaced whole, not merged, so fields absent from the message are gone
    // afterwards. It is stored first because the Score is read back from the session.
    session().HCUserInfo = message.record();
    if (auto* view = listView()) view->showScore(HCFields::integer(session().HCUserInfo, "Score"));
}
