/*
 * Turns the logon server's rank list reply into one call on the view. The player's id is read from
 * the session and searched for in the reply's Info array, and list and place go out together. A
 * reply without a usable Info becomes an empty list, so the view is still called and can end its
 * wait.
 */
#include "app/modules/ranklist/RankListModel.h"

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

namespace {

// The id, or none when the record holds no integer id.
std::optional<std::int64_t> userIdOf(const nlohmann::ordered_json& record) {
    const nlohmann::ordered_json& id = HCFields::field(record, "UserID");
    if (!HCFields::fits<std::int64_t>(id)) return std::nullopt;
    return HCFields::integerOf(id, "UserID");
}

}  // namespace

HC_MODEL(RankListModel, ModelBase, "app.modules", "ranklist.RankListModel", &RankListModel::NET_CALLBACK);

std::vector<NetCallbackEntry> RankListModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {on<RankListModel>(LogonMsgDefine::RequestRankListInfo_7_1, &RankListModel::replyRankListInfo)};
}

std::optional<int> RankListModel::ownPlace(const nlohmann::ordered_json& info, std::int64_t userId) {
    if (!info.is_array()) return std::nullopt;
    int place = 0;
    for (const auto& entry : info) {
        ++place;
        // An entry without an integer id equals no player yet still uses up a place: with ids 7,
        // none and 9, player 9 is third.
        if (userIdOf(entry) == userId) return place;
    }
    return std::nullopt;
}

void RankListModel::replyRankListInfo(const NetMessage& message) {
    const nlohmann::ordered_json& reply = message.record();
    nlohmann::ordered_json info = nlohmann::ordered_json::array();
    // The contains check must come first, because indexing a const record with a missing key is
    // undefined in the JSON library.
    if (reply.is_object() && reply.contains("Info") && reply["Info"].is_array()) info = reply["Info"];
    const auto self = userIdOf(session().HCUserInfo);
    // Without an id of the player's own the list still goes out, with found false and place 0.
    const std::optional<int> place = self ? ownPlace(info, *self) : std::nullopt;
    if (auto* view = dynamic_cast<RankListModelView*>(getView().get()))
        view->RankListViewData(info, place.has_value(), place.value_or(0));
}
