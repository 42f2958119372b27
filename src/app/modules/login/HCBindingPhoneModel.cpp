/*
 * Sends the code request and the binding through the socket manager, and turns the binding's
 * answer into changes to the player record and the screen. NET_CALLBACK routes only the binding's
 * answer, to bindSuccess; the code request's answer has no handler here. On success bindSuccess
 * credits and notifies before the alert, and on a refusal it goes straight to the alert.
 */
#include "app/modules/login/HCBindingPhoneModel.h"

#include <array>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/core/HCFields.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/login/HCBindingPhoneView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/public/LocalDataSystem.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

// The bonus on the player's coins; nothing else of the record changes.
void creditBonus(std::int64_t bindScore) {
    nlohmann::ordered_json& user = LocalDataSystem::userInfo();
    // userInfo() gives a reference, so this changes the shared record itself. A record that is not
    // an object is replaced by an empty one first, because indexing an array or a string by key
    // would throw.
    if (!user.is_object()) user = nlohmann::ordered_json::object();
    user["Score"] = HCFields::integer(user, "Score") + bindScore;
}

}  // namespace

HC_MODEL(HCBindingPhoneModel, ModelBase, "app.modules", "login.HCBindingPhoneModel",
         &HCBindingPhoneModel::NET_CALLBACK);

std::vector<NetCallbackEntry> HCBindingPhoneModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<LogonMsgDefine>();
    return {
        on<HCBindingPhoneModel>(LogonMsgDefine::RequestBindMobile_1_5, &HCBindingPhoneModel::bindSuccess)};
}

void HCBindingPhoneModel::getCaptcha(const std::string& phoneNumber, int type) {
    services().HCSocketManager().sendMessage(LogonMsgDefine::RequestVerifyCode_0_4,
                          {{"MobilePhone", phoneNumber}, {"Type", type}});
}

void HCBindingPhoneModel::bindingPhone(const std::string& phoneNumber, const std::string& captcha,
                                       const std::string& password) {
    services().HCSocketManager().sendMessage(LogonMsgDefine::RequestBindMobile_1_5,
                          {{"MobilePhone", phoneNumber}, {"VerifyCode", captcha}, {"NewPass", password}});
}

std::string HCBindingPhoneModel::bindResultText(int errorCode, std::int64_t bindScore) {
    // Slot 0 is a filler, since code 0 returns before the table is read. Each refusal code can
    // then index its own text: 2 gives "验证码错误".
    static const std::array<const char*, 5> refusals{"", "验证码过期", "验证码错误", "该手机号已被绑定",
                                                     "未知原因 绑定手机失败"};
    if (errorCode == 0) return "绑定手机成功,获得" + std::to_string(bindScore) + "金币";
    // The range test keeps the index inside the table: 5 or -1 gives an empty string.
    return errorCode >= 1 && errorCode <= 4 ? refusals[static_cast<std::size_t>(errorCode)] : "";
}

void HCBindingPhoneModel::bindSuccess(const NetMessage& message) {
    const auto reply = message.as<LogonMsgDefine::ReplyBindMobile>();
    const int code = reply.ErrorCode();
    const std::int64_t bindScore = reply.BindScore();
    // A popup closed by the player still listens while it shrinks away: coins the server has credited
    // by then are shown in the hall all the same.
    auto popup = std::dynamic_pointer_cast<HCBindingPhone>(getView());

    if (code == 0) {
        // The hall is taken from the popup's parent before phoneBound() closes the popup, while
        // that link can still be read.
        std::shared_ptr<ViewBase> hall =
            popup ? std::dynamic_pointer_cast<ViewBase>(popup->parent()) : nullptr;
        // With no popup, or with a parent that is not a view, the current scene stands in for the
        // hall.
        if (!hall) hall = services().HCUIManager().HCCurrentScene();
        if (popup) popup->phoneBound();
        // The record is credited before the hall is told, so a hall that reads the coins in
        // phoneBound() finds the new sum.
        creditBonus(bindScore);
        // A scene that does not implement the listener is passed over, and a null hall gives a
        // null listener too.
        if (auto* listener = dynamic_cast<HCPhoneBoundListener*>(hall.get())) listener->phoneBound();
        services().HCPromptCtrl().showTipAward();
    }

    // Shown for success and refusal alike; only the content differs.
    PromptInfo info;
    info.title = "提示";
    info.confirmValue = "确认";
    info.enableCancel = true;
    info.content = bindResultText(code, bindScore);
    services().HCPromptCtrl().showTipAlert(info);
}

