#include "app/modules/login/HCFindPassWordView.h"

#include "app/HCGlobals.h"
#include "app/modules/login/HCLoginView.h"
#include "engine/base/Log.h"
#include "engine/ui/EditBox.h"
#include "packages/mvc/MvcRegistry.h"

const ViewClass& HCFindPassWord::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCFindPassWord, ViewBase>(
        "HCFindPassWord", {.RESOURCE_FILENAME = "FindPassWord",
                           .RESOURCE_PREFIX = "Login_",
                           .RESOURCE_BINDING = std::vector<ResourceBinding>{
                               "Login_getcaptcha", "Login_yonghuxuzhi", "Login_queding", "Login_choosebtn"}});
    return cls;
}

void HCFindPassWord::onCreate() {
    ViewBase::onCreate();
    initView();
}

void HCFindPassWord::initView() {
    form_ = std::make_unique<HCFindPassWordForm>(*this);
}

std::shared_ptr<HCLoginView> HCFindPassWord::loginView() {
    return std::dynamic_pointer_cast<HCLoginView>(HC().HCLoginView.lock());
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
        HC().HCLoginSendMsgType = HCLoginModel::VerifyCode;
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
    HC().HCLoginSendMsgType = HCLoginModel::FindPass;
    model->login(loginView()->ipText(), entries->phone, entries->password, entries->captcha);
}

void HCFindPassWord::scheduleCountDown() {
    if (form_) form_->countDown().scheduleCountDown();
}

void HCFindPassWord::unScheduleCountDown() {
    if (form_) form_->countDown().unScheduleCountDown();
}

void HCFindPassWord::onClose() {
    ViewBase::onClose();
    unScheduleCountDown();
}

HC_REGISTER_VIEW("app.modules.login.HCFindPassWordView", HCFindPassWord);
