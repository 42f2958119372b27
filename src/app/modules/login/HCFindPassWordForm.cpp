/*
 * Swaps three placeholder nodes of a popup's layout for live edit boxes and hands their texts out
 * once they pass the checks. The constructor does the node lookup; later calls work from the
 * stored pointers, which are weak for the layout nodes, so a tip or tick that is gone is skipped.
 * A released button is told apart by its node name: the user notice and the agreement are dealt
 * with here, while sending is left to the two callbacks the popup passes in.
 */
#include "app/modules/login/HCFindPassWordForm.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsCommon.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/ViewBase.h"

namespace {

const engine::Size kBoxSize{280, 26};

std::string language(const char* key) {
    return services().Language().text(key);
}

}  // namespace

HCFindPassWordForm::HCFindPassWordForm(ViewBase& view) {
    const engine::NodePtr root = view.getResourceNode();
    // The marker gives the box its place and is then hidden, not removed; without a marker the box
    // is still made, at the default position.
    auto replace = [&](const char* fieldName, const char* boxName, const char* placeholder, int maxLength) {
        engine::NodePtr marker = view.field(fieldName);
        const engine::Vec2 at = marker ? marker->position() : engine::Vec2{};
        if (marker) marker->setVisible(false);
        auto box = HCUtilsView::addEditBox(root, kBoxSize, at, kBoxFontSize, placeholder, maxLength, kBoxZ);
        box->setName(boxName);
        return box;
    };
    EditBoxPhone = replace("Login_phonenum", "EditBoxPhone", "手机号", kPhoneMaxLength);
    EditBoxCaptcha = replace("Login_captcha", "EditBoxCaptcha", "验证码", kCaptchaMaxLength);
    EditBoxPwd = replace("Login_password", "EditBoxPwd", "请输入密码(6-18个字符)", kPwdMaxLength);
    EditBoxPwd->setInputFlag(engine::ui::EditBoxInputFlag::Password);

    auto text = [&view](const char* name) {
        return std::dynamic_pointer_cast<engine::ui::Text>(view.field(name));
    };
    phoneTip_ = text("Login_phonenumtip");
    captchaTip_ = text("Login_captchatip");
    passwordTip_ = text("Login_passwordtip");
    tick_ = view.field("Login_choosesp");
    confirm_ = view.field("Login_queding");

    auto button = std::dynamic_pointer_cast<engine::ui::Button>(view.field("Login_getcaptcha"));
    // With no button the label is null too, but the countdown object is made all the same, because
    // countDown() dereferences it without a test.
    auto label =
        button ? std::dynamic_pointer_cast<engine::ui::Text>(button->getChildByName("Text_8")) : nullptr;
    countDown_ = std::make_unique<HCFindPassWordCountDown>(button, label);
}

void HCFindPassWordForm::setTip(const std::weak_ptr<engine::ui::Text>& tip, const std::string& text) {
    if (auto label = tip.lock()) label->setString(text);
}

// Both the code request and the confirm start with this check, so a corrected number clears the
// old tip on either path.
bool HCFindPassWordForm::checkPhone() {
    if (!HCUtilsCommon::isPhoneNum(EditBoxPhone->text())) {
        setTip(phoneTip_, language("accountError"));
        return false;
    }
    setTip(phoneTip_, "");
    return true;
}

std::optional<std::string> HCFindPassWordForm::phoneForCaptcha() {
    if (!checkPhone()) return std::nullopt;
    return EditBoxPhone->text();
}

// A tip is emptied only when its own check passes. With a good number and an empty code, the phone
// tip is cleared, the code tip appears and the password tip keeps what it showed before.
std::optional<HCFindPassWordForm::Entries> HCFindPassWordForm::confirmEntries() {
    if (!checkPhone()) return std::nullopt;
    // Any code that is not empty goes to the server, which alone judges it.
    if (EditBoxCaptcha->text().empty()) {
        setTip(captchaTip_, language("captError"));
        return std::nullopt;
    }
    setTip(captchaTip_, "");
    if (!HCUtilsCommon::judgePassWord(EditBoxPwd->text())) {
        setTip(passwordTip_, language("pwdLenError"));
        return std::nullopt;
    }
    setTip(passwordTip_, "");
    return Entries{EditBoxPhone->text(), EditBoxCaptcha->text(), EditBoxPwd->text()};
}

// The tick's visibility is the record of the agreement, there is no separate flag; a missing tick
// counts as not agreed.
bool HCFindPassWordForm::agreed() const {
    auto tick = tick_.lock();
    return tick && tick->isVisible();
}

void HCFindPassWordForm::toggleAgreement() {
    // Worked out once before either node changes: after setVisible, agreed() would already give
    // the new state.
    const bool agree = !agreed();
    if (auto tick = tick_.lock()) tick->setVisible(agree);
    if (auto confirm = std::dynamic_pointer_cast<engine::ui::Widget>(confirm_.lock()))
        confirm->setEnabled(agree);
}

void HCFindPassWordForm::showUserNotice() {
    PromptInfo info;
    info.title = "用户须知";
    info.content = language("userInstruction");
    info.confirmValue = "确认";
    info.enableCancel = true;
    services().HCPromptCtrl().showTipAlert(info);
}

void HCFindPassWordForm::touchUp(const std::shared_ptr<engine::Node>& node,
                                 const std::function<void()>& requestCaptcha,
                                 const std::function<void()>& confirm) {
    if (!node) return;
    const std::string& name = node->name();
    if (name == "Login_getcaptcha") {
        requestCaptcha();
    } else if (name == "Login_yonghuxuzhi") {
        showUserNotice();
    } else if (name == "Login_queding") {
        auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(node);
        // A release on a disabled confirm does nothing. A node that is no Widget has no enabled
        // state to ask for and goes through.
        if (!widget || widget->isEnabled()) confirm();
    } else if (name == "Login_choosebtn") {
        toggleAgreement();
    }
}
