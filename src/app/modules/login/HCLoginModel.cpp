/*
 * Turns the session's send type into one logon request and acts on the reply. The work is split by
 * the connection: login stores the texts and asks the host to connect, serverReadly builds and
 * sends the request once the host is ready, and a handler per kind of reply finishes it. The
 * session carries everything between these steps, so the send type and the texts must stay
 * unchanged from login until the ready message, and the send type until the reply. A successful
 * recovery goes on to an account login without connecting again.
 */
#include "app/modules/login/HCLoginModel.h"

#include <array>
#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/HCConfig.h"
#include "app/conf/Language.h"
#include "app/core/HCFields.h"
#include "app/core/HCRandom.h"
#include "app/manager/HCMsgManager.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/messages/LogonMsgDefine.h"
#include "app/modules/hall/HCHallScene.h"
#include "app/modules/login/HCLoginView.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsEffect.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

host::HostServices& bridge() {
    return services().HCHostBridge();
}

bool onWindows() {
    return services().HCHostBridge().platform() == "windows";
}

void closeSpinner() {
    services().HCUtilsEffect().waitClose();
}

// An alert over the scene, unlike the popup's showTip, which writes into a label of the popup.
void showTip(const std::string& text) {
    PromptInfo info;
    info.title = "提示";
    info.confirmValue = "确认";
    info.enableCancel = true;
    info.content = text;
    services().HCPromptCtrl().showTipAlert(info);
}

// The player's id as the host wants it: the digits of the number, or the text the record holds.
std::string userIdText(const nlohmann::ordered_json& record) {
    // Each test guards the next, so a reply that is no object, lacks the id or holds another type
    // gives "" instead of throwing. The number 1234 gives "1234".
    if (!record.is_object()) return "";
    auto id = record.find("UserID");
    if (id == record.end()) return "";
    if (id->is_number_integer()) return std::to_string(id->get<std::int64_t>());
    if (id->is_string()) return id->get<std::string>();
    return "";
}

int errorCodeOf(const NetMessage& message) {
    return HCFields::integer<int>(message.record(), "ErrorCode");
}

const Language& language() {
    return services().Language();
}

}  // namespace

HC_MODEL(HCLoginModel, ModelBase, "app.modules", "login.HCLoginModel", &HCLoginModel::NET_CALLBACK);

// Both kinds of login reply share loginSuccess, which tells them apart by the send type still in
// the session.
std::vector<NetCallbackEntry> HCLoginModel::NET_CALLBACK() {
    services().HCMsgManager().regMessage<CommonMsgDefine, LogonMsgDefine>();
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
    // Kept in the session because the request is built later, in serverReadly. All three are
    // replaced at each call, so an empty argument wipes the value of the call before.
    HCSession& kept = session();
    kept.phoneNum = phoneNumber;
    kept.pwd = password;
    kept.captcha = smsCode;
    auto view = std::dynamic_pointer_cast<HCLoginView>(getView());
    const std::string address = view && view->ipFieldOnScreen() ? ip : std::string();
    bridge().connectProxyServer(address, kConnectMode);
}

// Reads the session and the services at the moment of the call, so it must run after login has
// stored its texts. The field names are the keys of the message sent to the server.
nlohmann::ordered_json HCLoginModel::requestBody(int sendType) {
    switch (sendType) {
        case FastRegister:
            // The device id serves as both MachineID and Account, so a guest is identified by the
            // device, and the configured default stands in for both passwords. FaceID is drawn
            // anew at each call.
            return {{"Gender", 2},
                    {"InsurePass", HCConfig::defaultPassWord()},
                    {"LoginPass", HCConfig::defaultPassWord()},
                    {"NickName", ""},
                    {"ThirdSpreaderID", 9},
                    {"SpreaderID", services().spreadid},
                    {"MachineID", services().UUID},
                    {"FaceID", HCRandom::between(1, 3)},
                    {"Account", services().UUID}};
        case LoginByAccount:
            return {{"MobilePhone", session().phoneNum}, {"LoginPass", session().pwd}};
        case VerifyCode:
            return {{"Type", 1}, {"MobilePhone", session().phoneNum}};
        case FindPass:
            return {{"MobilePhone", session().phoneNum},
                    {"VerifyCode", session().captcha},
                    {"NewPass", session().pwd}};
        default:
            return nullptr;
    }
}

void HCLoginModel::serverReadly() {
    // Desktop builds without a device id take the number last typed in the account popup.
    if (onWindows() && services().UUID.empty()) {
        services().UUID = services().settings().getString("account");
        // Marks the id as borrowed, so that it can be taken back after the fast register request.
        uuidFromAccount_ = true;
    }
    const int type = session().HCLoginSendMsgType;
    // Built after the fallback above, because the fast register body reads UUID; built earlier, it
    // would carry an empty account.
    const nlohmann::ordered_json body = requestBody(type);
    switch (type) {
        case FastRegister:
            services().HCSocketManager().sendMessage(CommonMsgDefine::RequestFastRegister_0_0, body);
            // The body holds its own copy of the id, so UUID can be emptied once the request is
            // handed over. The next ready message then reads the "account" setting again and picks
            // up a newly typed number. After another send type the borrowed id and its flag stay
            // as they are.
            if (uuidFromAccount_) {
                services().UUID.clear();
                uuidFromAccount_ = false;
            }
            break;
        case LoginByAccount:
            services().HCSocketManager().sendMessage(CommonMsgDefine::RequestLoginByAccount_0_2, body);
            break;
        case VerifyCode:
            services().HCSocketManager().sendMessage(LogonMsgDefine::RequestVerifyCode_0_4, body);
            break;
        case FindPass:
            services().HCSocketManager().sendMessage(LogonMsgDefine::RequestFindPass_0_5, body);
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
    // The range is tested before the cast, since a negative code would turn into a huge index.
    // Code 3 gives "金币不够", while 0, -1 and 10 give "". Slot 0 is a filler that lets the code serve
    // as the index.
    return errorCode >= 1 && errorCode <= 9 ? texts[static_cast<std::size_t>(errorCode)] : "";
}

void HCLoginModel::loginSuccess(const NetMessage& message) {
    closeSpinner();
    // A refused reply replaces the record and the switches too.
    session().HCUserInfo = message.record();
    services().HCUtilsAide().resetSwitch();
    // value() throws on anything but an object, hence the test first; an object without the key
    // gives a null mask. The switches were reset just before, so the mask is applied to a fresh
    // state.
    const nlohmann::ordered_json mask =
        session().HCUserInfo.is_object() ? session().HCUserInfo.value("ServerMask", nlohmann::ordered_json())
                                         : nullptr;
    services().HCUtilsAide().modeSwitch(mask);

    const int code = errorCodeOf(message);
    if (code == 0) {
        // What is stored here is what aoutLogin reads on the first visit of a later run. After a
        // recovery the send type is LoginByAccount and the session holds the new password, so the
        // new one replaces the old in the store.
        if (session().HCLoginSendMsgType == FastRegister) {
            services().settings().setString("YouKeLogin", services().UUID);
        } else if (session().HCLoginSendMsgType == LoginByAccount) {
            services().settings().setString("Account", session().phoneNum);
            services().protectedSettings().setString("AccountPwd", session().pwd);
        }
        bridge().automaticSingle(services().spreadid, userIdText(session().HCUserInfo));
        services().HCUIManager().showScene(kHallScene);
        return;
    }
    const std::string text = loginErrorText(code);
    // A code outside the table closes the spinner and shows nothing.
    if (!text.empty()) showTip(text);
}

void HCLoginModel::findSuccess(const NetMessage& message) {
    auto loginView = std::dynamic_pointer_cast<HCLoginView>(services().HCUIManager().HCLoginView.lock());
    // This shared pointer holds the popup for the whole function, so the raw pointer below stays
    // valid even when passwordFound removes the popup from the scene.
    std::shared_ptr<ViewBase> open = loginView ? loginView->FindPwdView.lock() : nullptr;
    auto* popup = dynamic_cast<HCFindPassWordPage*>(open.get());
    switch (errorCodeOf(message)) {
        case 0:
            if (popup) popup->passwordFound();
            // The login uses the number and the new password that confirm left in the session, so
            // it works with the popup already closed. The send type changes before sending because
            // loginSuccess reads it to decide what to store.
            session().HCLoginSendMsgType = LoginByAccount;
            services().HCSocketManager().sendMessage(CommonMsgDefine::RequestLoginByAccount_0_2, requestBody(LoginByAccount));
            break;
        case 1:
            if (popup) popup->showTip(HCFindPassWordPage::Tip::Captcha, language().text("captchatError1"));
            break;
        case 2:
            if (popup) popup->showTip(HCFindPassWordPage::Tip::Captcha, language().text("captchatError2"));
            break;
        case 3:
            if (popup) popup->showTip(HCFindPassWordPage::Tip::Phone, language().text("phoneNoBinding"));
            break;
        case 4:
            // An alert needs no popup, so this refusal is shown even after the popup was closed;
            // the refusals above are dropped in that case.
            showTip("未知原因 找回密码失败");
            break;
        default:
            break;
    }
}

// Takes no message: the connection is dropped whatever the server answered. The recovery that
// follows opens a new one through login.
void HCLoginModel::requestVerifyCodeBack() {
    bridge().disconnectProxyServer();
}

