/*
 * Joins the recovery form to the login scene's model. A request first passes the form's checks,
 * then the session's send type is set, then the model's login keeps the texts and starts a
 * connection; the request itself leaves later, when the host reports ready. The answer comes back
 * through passwordFound or showTip.
 */
#include "app/modules/login/HCFindPassWordView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "engine/base/Log.h"
#include "engine/ui/EditBox.h"
#include "packages/mvc/MvcRegistry.h"

// These four names are the ones the form's touchUp compares against, so a node renamed here must
// be renamed there as well.
HC_VIEW(HCFindPassWord, ViewBase, "app.modules", "login.HCFindPassWordView",
        .RESOURCE_FILENAME = "FindPassWord", .RESOURCE_PREFIX = "Login_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"Login_getcaptcha", "Login_yonghuxuzhi",
                                                         "Login_queding", "Login_choosebtn"});

void HCFindPassWord::onCreate() {
    ViewBase::onCreate();
    initView();
}

void HCFindPassWord::initView() {
    form_ = std::make_unique<HCFindPassWordForm>(*this);
}

// Looked up afresh at each call through a weak pointer, so the popup does not keep the scene
// alive; null once the scene is gone.
std::shared_ptr<HCLoginView> HCFindPassWord::loginView() {
    return std::dynamic_pointer_cast<HCLoginView>(services().HCUIManager().HCLoginView.lock());
}

std::shared_ptr<HCLoginModel> HCFindPassWord::loginModel() {
    auto view = loginView();
    return view ? std::dynamic_pointer_cast<HCLoginModel>(view->getMod()) : nullptr;
}

void HCFindPassWord::touchUp(const engine::NodePtr& node) {
    if (form_)
        form_->touchUp(
            node, [this] { requestCaptcha(); }, [this] { confirm(); });
}

void HCFindPassWord::requestCaptcha() {
    if (form_->countDown().isRunning()) return;
    const std::optional<std::string> phone = form_->phoneForCaptcha();
    if (!phone) return;
    // On a connection of its own: the model drops it when the server answers the request.
    if (auto model = loginModel()) {
        session().HCLoginSendMsgType = HCLoginModel::VerifyCode;
        // The empty password and code overwrite those kept in the session; the code request's body
        // needs the phone number alone.
        model->login(loginView()->ipText(), *phone, "", "");
    } else {
        HC_LOG(Warn) << "HCFindPassWord: no login scene model to ask for a code";
    }
    scheduleCountDown();
}

void HCFindPassWord::confirm() {
    const std::optional<HCFindPassWordForm::Entries> entries = form_->confirmEntries();
    if (!entries) return;
    auto model = loginModel();
    if (!model) {
        HC_LOG(Warn) << "HCFindPassWord: no login scene model to send the recovery with";
        return;
    }
    session().HCLoginSendMsgType = HCLoginModel::FindPass;
    // login takes the password before the code, the reverse of the order in Entries. Both are
    // strings, so a swap would compile.
    model->login(loginView()->ipText(), entries->phone, entries->password, entries->captcha);
}

void HCFindPassWord::scheduleCountDown() {
    if (form_) form_->countDown().scheduleCountDown();
}

void HCFindPassWord::unScheduleCountDown() {
    if (form_) form_->countDown().unScheduleCountDown();
}

void HCFindPassWord::passwordFound() {
    // Stopped ahead of the parent test, so the countdown ends even when there is no parent and
    // nothing is removed.
    unScheduleCountDown();
    if (parent()) removeWithNode(viewClass().viewName());
}

void HCFindPassWord::showTip(Tip tip, const std::string& text) {
    if (!form_) return;
    if (tip == Tip::Phone) {
        form_->showPhoneTip(text);
    } else {
        form_->showCaptchaTip(text);
    }
}

void HCFindPassWord::onClose() {
    ViewBase::onClose();
    unScheduleCountDown();
}
