/*
 * Takes the list of stand players from the socket to the popup that asked for it. NET_CALLBACK
 * ties the answer's id to replyRankListInfo, which hands the players on through the
 * BRNNStandListPage interface.
 */
#include "app/games/brnn/BRNNStandListModel.h"

#include "app/HCServices.h"
#include "app/games/brnn/BRNNStandListView.h"
#include "app/games/brnn/proto/BRNNMsgDefine.h"
#include "app/manager/HCMsgManager.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

HC_MODEL(BRNNStandListModel, ModelBase, "app.games", "brnn.BRNNStandListModel",
         &BRNNStandListModel::NET_CALLBACK);

std::vector<NetCallbackEntry> BRNNStandListModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<BRNNMsgDefine>();
    return {on<BRNNStandListModel>(BRNNMsgDefine::CallServerMessageAllPlayerInfo_150_8,
                                   &BRNNStandListModel::replyRankListInfo)};
}

void BRNNStandListModel::onCreate() {
    ModelBase::onCreate();
}

void BRNNStandListModel::replyRankListInfo(const NetMessage& message) {
    // An answer without PlayersInfo becomes an empty array, so the popup still closes its spinner
    // and shows a count of 0.
    const nlohmann::ordered_json& players = message.record().contains("PlayersInfo")
                                                ? message.record()["PlayersInfo"]
                                                : nlohmann::ordered_json::array();
    if (auto* popup = dynamic_cast<BRNNStandListPage*>(getView().get())) popup->initListView(players);
}
