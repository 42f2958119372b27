#pragma once
// The login scene's model, the one place where the logon requests are built and their replies handled:
// `login` asks the host for a logon connection, the host's ready message sends the request of the current
// send type (HCLoginSendMsgType), and the reply stores the identity and enters the hall, or explains the
// refusal. The scene's popups have no model of their own and call this one.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/mvc/ModelBase.h"

// What the login model tells the password recovery popup about the server's answer; the popup keeps
// its nodes to itself.
class HCFindPassWordPage {
public:
    enum class Tip { Phone, Captcha };

    virtual ~HCFindPassWordPage() = default;
    // The new password is set: the countdown stops and the popup closes.
    virtual void passwordFound() = 0;
    // A refusal, shown under the phone number or the code.
    virtual void showTip(Tip tip, const std::string& text) = 0;
};

class HCLoginModel : public ModelBase {
public:
    // What HCLoginSendMsgType selects.
    enum SendType : int { FastRegister = 0, LoginByAccount = 1, VerifyCode = 2, FindPass = 3 };

    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // Listens, then drops the logon connection: every visit of the login scene starts unconnected.
    void onCreate() override;

    // Keeps the texts for the request in the session and asks the host to connect; the request follows its
    // ready message. The caller sets HCLoginSendMsgType first. The address counts only while the scene's test
    // address field stands on screen (x >= 1 and y >= 1 within its parent).
    void login(const std::string& ip, const std::string& phoneNumber, const std::string& password,
               const std::string& smsCode);

    void serverReadly();
    void loginSuccess(const NetMessage& message);
    void findSuccess(const NetMessage& message);
    void requestVerifyCodeBack();

    // The body of the request of a send type, from the kept texts and the device values; null for a type
    // that sends nothing.
    static nlohmann::ordered_json requestBody(int sendType);
    // The alert text of a refused login's code 1 to 9; "" for any other code.
    static std::string loginErrorText(int errorCode);

    // Seconds the host may take to connect.
    static constexpr int kConnectMode = 5;

private:
    // True while UUID holds the desktop fallback "account" instead of a device identifier.
    bool uuidFromAccount_ = false;
};
