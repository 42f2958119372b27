/*
 * Asks the server for the sign-in days or for today's sign-in, and applies the replies to shared
 * data before the popup hears of them. Both handlers close the spinner, change the day table in
 * LocalDataSystem, store the signed flag and then call the popup. That order matters, because the
 * popup draws from the day table and not from the message.
 */
#include "app/modules/service/HCSignInNodeModel.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/service/HCSignInRules.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/store/KeyValueStore.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"

HC_MODEL(HCSignInNodeModel, ModelBase, "app.modules", "service.HCSignInNodeModel",
         &HCSignInNodeModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCSignInNodeModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {
        on<HCSignInNodeModel>(LogonMsgDefine::CallReplyUserSignInInfo_2_1, &HCSignInNodeModel::querySignInData),
        on<HCSignInNodeModel>(LogonMsgDefine::CallReplyUserSignInResult_2_2, &HCSignInNodeModel::signInState),
    };
}

// Null when the view is gone or is not a HCSignInPage, so a reply can still update the shared data
// without a popup.
HCSignInPage* HCSignInNodeModel::page() const {
    return dynamic_cast<HCSignInPage*>(getView().get());
}

void HCSignInNodeModel::sendMessageMyGame(int kind) {
    // Other kinds leave before the spinner opens, since no request would go out whose reply could
    // close it.
    if (kind != 0 && kind != 1) return;
    services().HCUtilsEffect().waitLoad();
    services().HCSocketManager().sendMessage(kind == 0 ? LogonMsgDefine::CallReplyUserSignInInfo_2_1
                                                       : LogonMsgDefine::CallReplyUserSignInResult_2_2);
}

void HCSignInNodeModel::querySignInData(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const HCSignInRules::InfoShown shown =
        HCSignInRules::applyInfo(LocalDataSystem::instance().signInIcon, message.record());
    services().settings().setString(LocalDataSystem::signInKey, shown.isSigned ? "true" : "false");
    // createBoard reads the table that applyInfo has just filled, so it must come after it.
    if (auto* popup = page()) popup->createBoard(shown.buttonShown);
}

void HCSignInNodeModel::signInState(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const HCSignInRules::Result result =
        HCSignInRules::applyResult(LocalDataSystem::instance().signInIcon, message.record());
    // A refused sign-in ends here with the spinner closed: no score is added, no flag stored, and
    // the popup keeps its button.
    if (!result.signedIn) return;
    nlohmann::ordered_json& user = LocalDataSystem::userInfo();
    if (!user.is_object()) user = nlohmann::ordered_json::object();
    // The reward is added to the local score without asking for the record again: 1000 held and
    // 200 won gives 1200.
    user["Score"] = HCFields::integer(user, "Score") + result.score;
    services().settings().setString(LocalDataSystem::signInKey, "true");
    if (auto* popup = page()) popup->signInSucceeded(result.score);
}

