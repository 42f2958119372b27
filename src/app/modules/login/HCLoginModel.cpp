#include "app/modules/login/HCLoginModel.h"

#include <array>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/conf/HCConfig.h"
#include "app/conf/Language.h"
#include "app/core/HCRandom.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/modules/proto/CommonMsgDefine.h"
#include "app/modules/proto/LogonMsgDefine.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const char* const kFindPassWordView = "login.HCFindPassWordView";

host::HostServices& bridge() {
    if (!HC().HCHostBridge) throw std::runtime_error("HCLoginModel: the host provides no bridge");
    return *HC().HCHostBridge;
}

HCSocketManager& sockets() {
    if (!HC().HCSocketManager) throw std::runtime_error("HCLoginModel: HCSocketManager is not created");
    return *HC().HCSocketManager;
}

bool onWindows() {
    return HC().HCHostBridge && HC().HCHostBridge->platform() == "windows";
}

void closeSpinner() {
    if (HC().HCUtilsEffect) HC().HCUtilsEffect->waitClose();
}

void showTip(const std::string& text) {
    if (!HC().HCPromptCtrl) return;
    PromptInfo info;
    info.title = "提示";
    info.confirmValue = "确认";
    info.enableCancel = true;
    info.content = text;
    HC().HCPromptCtrl->showTipAlert(info);
}

// The player's id as the host wants it: the digits of the number, or the text the record holds.
std::string userIdText(const nlohmann::ordered_json& record) {
    if (!record.is_object()) return "";
    auto id = record.find("UserID");
    if (id == record.end()) return "";
    if (id->is_number_integer()) return std::to_string(id->get<std::int64_t>());
    if (id->is_string()) return id->get<std::string>();
    return "";
}

int errorCodeOf(const NetMessage& message) {
    const nlohmann::ordered_json& record = message.record();
    if (!record.is_object()) return 0;
    auto code = record.find("ErrorCode");
    return code != record.end() && code->is_number_integer() ? code->get<int>() : 0;
}

void setTipText(ViewBase& popup, const char* node, const std::string& text) {
    if (auto tip = std::dynamic_pointer_cast<engine::ui::Text>(popup.field(node))) tip->setString(text);
}

const Language& language() {
    if (!HC().Language) throw std::runtime_error("HCLoginModel: Language is not created");
    return *HC().Language;
}

}  // namespace

const ModelClass& HCLoginModel::modelClass() {
    static const ModelClass cls =
        ModelClass::declare<HCLoginModel, ModelBase>("HCLoginModel", &HCLoginModel::NET_CALLBACK);
    return cls;
}

std::vector<NetCallbackEntry> HCLoginModel::NET_CALLBACK() {
    if (HC().HCMsgManager) {
        HC().HCMsgManager->regMessage("CommonMsgDefine", "proto.CommonMsgDefine");
        HC().HCMsgManager->regMessage("LogonMsgDefine", "proto.LogonMsgDefine");
    }
    return {on<HCLoginModel>(HostServerReady_1000_2, &HCLoginModel::serverReadly),
            on<HCLoginModel>(CommonMsgDefine::RequestFastRegister_0_0, &HCLoginModel::loginSuccess),
            on<HCLoginModel>(CommonMsgDefine::RequestLoginByAccount_0_2, &HCLoginModel::loginSuccess),
            on<HCLoginModel>(LogonMsgDefine::RequestFindPass_0_5, &HCLoginModel::findSuccess),
            on<HCLoginModel>(LogonMsgDefine::RequestVerifyCode_0_4, &HCLoginModel::requestVerifyCodeBack)};
}

void HCLoginModel::onCreate() {
    ModelBase::onCreate();
    bridge().disconnectProxyServer();
}

void HCLoginModel::login(const std::string& ip, const std::string& phoneNumber, const std::string& password,
                         const std::string& smsCode) {
    phoneNum = phoneNumber;
    pwd = password;
    captcha = smsCode;
    auto view = std::dynamic_pointer_cast<HCLoginView>(getView());
    const std::string address = view && view->ipFieldOnScreen() ? ip : std::string();
    bridge().connectProxyServer(address, kConnectMode);
}

nlohmann::ordered_json HCLoginModel::requestBody(int sendType) {
    const HCGlobals& g = HC();
    switch (sendType) {
        case FastRegister:
            return {{"Gender", 2},
                    {"InsurePass", HCConfig::defaultPassWord()},
                    {"LoginPass", HCConfig::defaultPassWord()},
                    {"NickName", ""},
                    {"ThirdSpreaderID", 9},
                    {"SpreaderID", g.spreadid},
                    {"MachineID", g.UUID},
                    {"FaceID", HCRandom::between(1, 3)},
                    {"Account", g.UUID}};
        case LoginByAccount:
            return {{"MobilePhone", phoneNum}, {"LoginPass", pwd}};
        case VerifyCode:
            return {{"Type", 1}, {"MobilePhone", phoneNum}};
        case FindPass:
            return {{"MobilePhone", phoneNum}, {"VerifyCode", captcha}, {"NewPass", pwd}};
        default:
            return nullptr;
    }
}

void HCLoginModel::serverReadly() {
    HCGlobals& g = HC();
    // Desktop builds without a device id take the number last typed in the account popup.
    if (onWindows() && g.UUID.empty() && g.settings) {
        g.UUID = g.settings->getString("account");
        uuidFromAccount_ = true;
    }
    const int type = g.HCLoginSendMsgType;
    const nlohmann::ordered_json body = requestBody(type);
    switch (type) {
        case FastRegister:
            sockets().sendMessage(CommonMsgDefine::RequestFastRegister_0_0, body);
            if (uuidFromAccount_) {
                g.UUID.clear();
                uuidFromAccount_ = false;
            }
            break;
        case LoginByAccount:
            sockets().sendMessage(CommonMsgDefine::RequestLoginByAccount_0_2, body);
            break;
        case VerifyCode:
            sockets().sendMessage(LogonMsgDefine::RequestVerifyCode_0_4, body);
            break;
        case FindPass:
            sockets().sendMessage(LogonMsgDefine::RequestFindPass_0_5, body);
            break;
        default:
            HC_LOG(Warn) << "HCLoginModel: send type " << type << " sends nothing";
            break;
    }
}

std::string HCLoginModel::loginErrorText(int errorCode) {
    static const std::array<const char*, 10> texts{"",
                                                   "密码错误",
                                                   "重复登录",
                                                   "金币不够",
                                                   "金币超过最大限度",
                                                   "最大人数限制",
                                                   "Vip等级限制",
                                                   "服务器维护",
                                                   "未绑定手机",
                                                   "其他未知错误 重新尝试"};
    return errorCode >= 1 && errorCode <= 9 ? texts[static_cast<std::size_t>(errorCode)] : "";
}

void HCLoginModel::loginSuccess(const NetMessage& message) {
    HCGlobals& g = HC();
    closeSpinner();
    // A refused reply replaces the record and the switches too.
    g.HCUserInfo = message.record();
    if (g.HCUtilsAide) {
        g.HCUtilsAide->resetSwitch();
        const nlohmann::ordered_json mask =
            g.HCUserInfo.is_object() ? g.HCUserInfo.value("ServerMask", nlohmann::ordered_json()) : nullptr;
        g.HCUtilsAide->modeSwitch(mask);
    }

    const int code = errorCodeOf(message);
    if (code == 0) {
        if (g.HCLoginSendMsgType == FastRegister) {
            if (g.settings) g.settings->setString("YouKeLogin", g.UUID);
        } else if (g.HCLoginSendMsgType == LoginByAccount) {
            if (g.settings) g.settings->setString("Account", phoneNum);
            if (g.protectedSettings) g.protectedSettings->setString("AccountPwd", pwd);
        }
        bridge().automaticSingle(g.spreadid, userIdText(g.HCUserInfo));
        if (g.HCUIManager) g.HCUIManager->showScene("hall.HCHallView");
        return;
    }
    const std::string text = loginErrorText(code);
    if (!text.empty()) showTip(text);
}

void HCLoginModel::findSuccess(const NetMessage& message) {
    HCGlobals& g = HC();
    auto loginView = std::dynamic_pointer_cast<HCLoginView>(g.HCLoginView.lock());
    std::shared_ptr<ViewBase> popup = loginView ? loginView->FindPwdView.lock() : nullptr;
    switch (errorCodeOf(message)) {
        case 0:
            if (popup) {
                if (auto* countDown = dynamic_cast<HCSmsCountDown*>(popup.get()))
                    countDown->unScheduleCountDown();
                if (popup->parent() && g.HCUIManager) g.HCUIManager->removeWithNode(kFindPassWordView);
            }
            g.HCLoginSendMsgType = LoginByAccount;
            sockets().sendMessage(CommonMsgDefine::RequestLoginByAccount_0_2, requestBody(LoginByAccount));
            break;
        case 1:
            if (popup) setTipText(*popup, "Login_captchatip", language().text("captchatError1"));
            break;
        case 2:
            if (popup) setTipText(*popup, "Login_captchatip", language().text("captchatError2"));
            break;
        case 3:
            if (popup) setTipText(*popup, "Login_phonenumtip", language().text("phoneNoBinding"));
            break;
        case 4:
            showTip("未知原因 找回密码失败");
            break;
        default:
            break;
    }
}

void HCLoginModel::requestVerifyCodeBack() {
    bridge().disconnectProxyServer();
}

HC_REGISTER_MODEL("app.modules.login.HCLoginModel", HCLoginModel);
