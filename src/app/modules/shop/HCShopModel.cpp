/*
 * Connects the recharge push to the shop scene: HCRecharge does the popup and session work, and
 * the view only receives the resulting total.
 */
#include "app/modules/shop/HCShopModel.h"

#include "app/HCServices.h"
#include "app/manager/HCMsgManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/shop/HCRecharge.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

HC_MODEL(HCShopModel, ModelBase, "app.modules", "shop.HCShopModel", &HCShopModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCShopModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {on<HCShopModel>(LogonMsgDefine::CallReplyUserRecharge_1_2, &HCShopModel::paySuccess)};
}

void HCShopModel::paySuccess(const NetMessage& message) {
    const std::int64_t total = HCRecharge::paySuccess(message.record());
    // The cast gives null for a missing view or one without this interface; the session already
    // holds the new total by then.
    if (auto* view = dynamic_cast<HCShopModelView*>(getView().get())) view->showScore(total);
}
