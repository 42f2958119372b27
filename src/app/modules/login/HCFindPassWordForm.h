#pragma once
// The form of the password recovery popup, which the phone binding popup shares: three edit boxes made in
// place of the layout's hidden fields (only the password box masks what is typed), the tips under them,
// the checks in the order phone number, code, password, the agreement tick that switches the confirm on
// and off, the user notice and the code button's countdown.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/modules/login/HCFindPassWordCountDown.h"

class ViewBase;
namespace engine {
class Node;
}
namespace engine::ui {
class EditBox;
class Text;
}  // namespace engine::ui

class HCFindPassWordForm {
public:
    static constexpr float kBoxFontSize = 20;
    static constexpr int kBoxZ = 10;
    static constexpr int kPhoneMaxLength = 11;
    static constexpr int kCaptchaMaxLength = 6;
    static constexpr int kPwdMaxLength = 18;

    // What passed the confirm's checks.
    struct Entries {
        std::string phone;
        std::string captcha;
        std::string password;
    };

    // Makes the edit boxes on the view's layout root and finds the form's nodes among its fields.
    explicit HCFindPassWordForm(ViewBase& view);

    // The code button's check: the phone number when it passes (its tip emptied); nullopt with the tip
    // shown otherwise.
    std::optional<std::string> phoneForCaptcha();
    // The confirm's checks; the first refused entry shows its tip and stops them.
    std::optional<Entries> confirmEntries();
    // Tips under the phone number and the code (a server's refusal).
    void showPhoneTip(const std::string& text) { setTip(phoneTip_, text); }
    void showCaptchaTip(const std::string& text) { setTip(captchaTip_, text); }
    // The tick and the confirm's enabled state change together.
    void toggleAgreement();
    bool agreed() const;
    static void showUserNotice();
    // The release of one of the form's buttons: the code button, the user notice, the confirm (only while
    // enabled) and the agreement tick.
    void touchUp(const std::shared_ptr<engine::Node>& node, const std::function<void()>& requestCaptcha,
                 const std::function<void()>& confirm);

    HCFindPassWordCountDown& countDown() { return *countDown_; }

    std::shared_ptr<engine::ui::EditBox> EditBoxPhone;
    std::shared_ptr<engine::ui::EditBox> EditBoxCaptcha;
    std::shared_ptr<engine::ui::EditBox> EditBoxPwd;

private:
    bool checkPhone();
    static void setTip(const std::weak_ptr<engine::ui::Text>& tip, const std::string& text);

    std::weak_ptr<engine::ui::Text> phoneTip_;
    std::weak_ptr<engine::ui::Text> captchaTip_;
    std::weak_ptr<engine::ui::Text> passwordTip_;
    std::weak_ptr<engine::Node> tick_;
    std::weak_ptr<engine::Node> confirm_;
    std::unique_ptr<HCFindPassWordCountDown> countDown_;
};
