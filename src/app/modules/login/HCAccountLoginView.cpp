/*
 * Collects a phone number and a password and passes them on once both have passed their checks.
 * onCreate builds the edit boxes through initView, and touchUp picks the action by the button's
 * name. The popup reaches the login scene through a weak pointer in the UI manager, so both the
 * login and the switch to password recovery give up when that scene is gone.
 */
#include "app/modules/login/HCAccountLoginView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginModel.h"
#include "app/modules/login/HCLoginView.h"
#include "app/utils/HCUtilsCommon.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsView.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const engine::Size kBoxSize{280, 26};

std::string text(const char* key) {
    return services().Language().text(key);
}

void setTip(const engine::NodePtr& node, const std::string& tip) {
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(tip);
}

}  // namespace

HC_VIEW(HCAccountLogin, ViewBase, "app.modules", "login.HCAccountLoginView",
        .RESOURCE_FILENAME = "AccountLogin", .RESOURCE_PREFIX = "Login_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"Login_FindPwdBtn", "Login_AccountLoginBtn"});

void HCAccountLogin::onCreate() {
    ViewBase::onCreate();
    initView();
}

void HCAccountLogin::initView() {
    const engine::NodePtr root = getResourceNode();
    if (!root) return;
    // The layout node only marks a place: the box takes its position, and the node is hidden so
    // that it does not show behind the box. Without the node the box gets a default position.
    auto replace = [&](const char* fieldName, const char* boxName, const char* placeholder, int maxLength) {
        engine::NodePtr marker = field(fieldName);
        const engine::Vec2 at = marker ? marker->position() : engine::Vec2{};
        if (marker) marker->setVisible(false);
        auto box = HCUtilsView::addEditBox(root, kBoxSize, at, kBoxFontSize, placeholder, maxLength, kBoxZ);
        box->setName(boxName);
        return box;
    };
    EditBoxPhone = replace("Login_Account", "EditBoxPhone", "手机号", kPhoneMaxLength);
    EditBoxPwd = replace("Login_TextPwd", "EditBoxPwd", "请输入密码(6-18个字符)", kPwdMaxLength);
    EditBoxPwd->setInputFlag(engine::ui::EditBoxInputFlag::Password);
}

void HCAccountLogin::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    if (node->name() == "Login_FindPwdBtn") {
        gotoFindPassWord();
    } else if (node->name() == "Login_AccountLoginBtn") {
        confirm();
    }
}

void HCAccountLogin::gotoFindPassWord() {
    auto loginView = std::dynamic_pointer_cast<HCLoginView>(services().HCUIManager().HCLoginView.lock());
    if (!loginView) return;
    // This popup is taken down before recovery is shown. The lines after this use only the local
    // loginView and static names, and should stay that way, since the removal may drop the last
    // reference to this object.
    loginView->removeWithNode(viewClass().viewName());
    engine::NodePtr popup = loginView->showWithNode(kFindPassWordView);
    // The scene keeps a link to the recovery popup; the cast leaves it null if no view was made.
    loginView->FindPwdView = std::dynamic_pointer_cast<ViewBase>(popup);
}

bool HCAccountLogin::confirm() {
    const std::string phone = EditBoxPhone ? EditBoxPhone->text() : std::string();
    // The desktop's stand-in device id, kept before any check.
    if (services().HCHostBridge().platform() == "windows") services().settings().setString("account", phone);

    // The number is checked first and a failure returns at once, so the password is not read until
    // the number passes.
    if (!HCUtilsCommon::isPhoneNum(phone)) {
        setTip(field("Login_TextAccountTip"), text("accountError"));
        return false;
    }
    // Clears the message an earlier failed attempt may have left.
    setTip(field("Login_TextAccountTip"), "");

    const std::string password = EditBoxPwd ? EditBoxPwd->text() : std::string();
    if (!HCUtilsCommon::judgePassWord(password)) {
        setTip(field("Login_TextPwdTip"), text("pwdLenError"));
        return false;
    }
    setTip(field("Login_TextPwdTip"), "");

    auto loginView = std::dynamic_pointer_cast<HCLoginView>(services().HCUIManager().HCLoginView.lock());
    // The model belongs to the login scene, not to this popup; it is null when the scene is gone
    // or has a model of another type.
    auto model = loginView ? std::dynamic_pointer_cast<HCLoginModel>(loginView->getMod()) : nullptr;
    if (!model) {
        HC_LOG(Warn) << "HCAccountLogin: no login scene model to log in with";
        return false;
    }
    // The waiting effect and the login type are set only after the last early return, so a refused
    // attempt never leaves the effect on screen. Both are in place before the request goes out.
    services().HCUtilsEffect().waitLoad();
    session().HCLoginSendMsgType = HCLoginModel::LoginByAccount;
    model->login(loginView->ipText(), phone, password, "");
    return true;
}
