/*
 * Sends a nickname or gender change to the server and copies it into the shared player record only
 * after the reply accepts it. Until then the values wait in members: sentNickName and sentFaceID
 * are set as the request goes out, while Gender has to be set by the caller. Each request opens
 * the wait spinner and its reply handler closes it, then updates the record, shows the alert and
 * tells the popup last, so the popup reads the finished record.
 */
#include "app/modules/service/HCPersonalDataLayerModel.h"

#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "app/modules/service/HCPersonalDataRules.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// No alert means nothing is shown, so callers can pass a reply's effect on without testing it.
void showAlert(const std::optional<HCPersonalDataRules::Alert>& alert) {
    if (!alert) return;
    PromptInfo info;
    info.title = alert->title;
    info.content = alert->text;
    info.confirmValue = "确认";
    info.enableCancel = true;
    services().HCPromptCtrl().showTipAlert(info);
}

// The JSON library throws when a text key is written to a number, string or array, so anything but
// an object is first replaced by an empty one.
nlohmann::ordered_json& record() {
    nlohmann::ordered_json& user = LocalDataSystem::userInfo();
    if (!user.is_object()) user = nlohmann::ordered_json::object();
    return user;
}

}  // namespace

HC_MODEL(HCPersonalDataLayerModel, ModelBase, "app.modules", "service.HCPersonalDataLayerModel",
         &HCPersonalDataLayerModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCPersonalDataLayerModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {on<HCPersonalDataLayerModel>(LogonMsgDefine::RequestModifyNickName_1_1,
                                         &HCPersonalDataLayerModel::modifyNickName),
            on<HCPersonalDataLayerModel>(LogonMsgDefine::RequestModifyUserInfo_1_3,
                                         &HCPersonalDataLayerModel::modifyInfo)};
}

// Null when there is no view or the view does not implement HCPersonalDataPage; the handlers test
// for that before they call it.
HCPersonalDataPage* HCPersonalDataLayerModel::page() const {
    return dynamic_cast<HCPersonalDataPage*>(getView().get());
}

// A kind whose value has the wrong JSON type, such as kind 1 with text, ends in the warning
// branch: no spinner is opened, since no reply would come to close it.
void HCPersonalDataLayerModel::sendMessageMyGame(int kind, const nlohmann::ordered_json& value) {
    if (kind == 0 && value.is_string()) {
        sentNickName = value.get<std::string>();
        services().HCUtilsEffect().waitLoad();
        services().HCSocketManager().sendMessage(LogonMsgDefine::RequestModifyNickName_1_1,
                                                 {{"NickName", sentNickName}});
    } else if (kind == 1 && value.is_number_integer()) {
        const int gender = value.get<int>();
        const auto [low, high] = HCPersonalDataRules::faceRange(gender);
        // The number drawn here is kept because the reply handler writes this same face into the
        // record. Gender 1 draws from 4 to 5, gender 2 from 1 to 3.
        sentFaceID = HCRandom::between(low, high);
        services().HCUtilsEffect().waitLoad();
        services().HCSocketManager().sendMessage(LogonMsgDefine::RequestModifyUserInfo_1_3,
                                                 {{"FaceID", sentFaceID}, {"Gender", gender}});
    } else {
        HC_LOG(Warn) << "HCPersonalDataLayerModel: nothing to send for kind " << kind;
    }
}

void HCPersonalDataLayerModel::modifyNickName(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    // A reply without ErrorCode counts as -1, which is neither accepted nor given an alert.
    const HCPersonalDataRules::ReplyEffect effect = HCPersonalDataRules::nickNameReply(HCFields::integer<int>(message.record(), "ErrorCode", -1));
    if (effect.accepted) record()["NickName"] = sentNickName;
    showAlert(effect.alert);
    // The popup is told after a refusal too, so that its box goes back to the recorded name.
    if (auto* popup = page()) popup->nickNameAnswered();
}

void HCPersonalDataLayerModel::modifyInfo(const NetMessage& message) {
    services().HCUtilsEffect().waitClose();
    const HCPersonalDataRules::ReplyEffect effect = HCPersonalDataRules::genderReply(HCFields::integer<int>(message.record(), "ErrorCode", -1));
    // The drawn face and the chosen gender reach the record together, once the server has taken them.
    if (effect.accepted) {
        // This is the member set by the view, not a value from the reply; sendMessageMyGame leaves
        // it alone, so it must be set before the request is sent.
        record()["Gender"] = Gender;
        record()["FaceID"] = sentFaceID;
    }
    showAlert(effect.alert);
    if (auto* popup = page()) popup->genderAnswered();
}

