#pragma once
// The phone binding popup's model: sends the code request and the binding on the hall's logon
// connection, and on the server's answer credits the bonus to the player record, tells the popup and the
// hall (HCPhoneBoundListener) and then the player.
// It listens from the popup's creation until its close.
#include <cstdint>
#include <string>
#include <vector>

#include "packages/mvc/ModelBase.h"

// What the binding model tells the popup and the scene under it once the server has bound the number:
// the popup stops its countdown and closes; the hall shows the credited coins and stops offering the
// binding. Each keeps its nodes to itself.
class HCPhoneBoundListener {
public:
    virtual ~HCPhoneBoundListener() = default;
    virtual void phoneBound() = 0;
};

class HCBindingPhoneModel : public ModelBase {
public:
    // The code request's Type for a binding (recovery asks with 1).
    static constexpr int kCaptchaType = 2;

    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    void getCaptcha(const std::string& phoneNumber, int type);
    void bindingPhone(const std::string& phoneNumber, const std::string& captcha,
                      const std::string& password);
    void bindSuccess(const NetMessage& message);

    // The alert's text for a bind result: the bonus for 0, the refusal for 1 to 4, "" otherwise.
    static std::string bindResultText(int errorCode, std::int64_t bindScore);
};
