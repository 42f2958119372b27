/*
 * Connects the shared HCFindPassWordForm to the binding model. touchUp hands each press to the
 * form with two callbacks, which ask the form for its entries and send nothing when it returns
 * none. The way back is phoneBound, called by the model once the binding has succeeded.
 */
#include "app/modules/login/HCBindingPhoneView.h"

#include "app/modules/login/HCBindingPhoneModel.h"
#include "engine/base/Log.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCBindingPhone, ViewBase, "app.modules", "login.HCBindingPhoneView",
        .RESOURCE_FILENAME = "BindingPhone", .RESOURCE_PREFIX = "Login_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"Login_getcaptcha", "Login_yonghuxuzhi",
                                                         "Login_queding", "Login_choosebtn"});

void HCBindingPhone::onCreate() {
    ViewBase::onCreate();
    initView();
}

void HCBindingPhone::initView() {
    form_ = std::make_unique<HCFindPassWordForm>(*this);
}

std::shared_ptr<HCBindingPhoneModel> HCBindingPhone::model() const {
    // Null when the view has no model or one of another type, so the callers test it.
    return std::dynamic_pointer_cast<HCBindingPhoneModel>(getMod());
}

void HCBindingPhone::touchUp(const engine::NodePtr& node) {
    // requestCaptcha and confirm use form_ without a test of their own; they are reached only
    // through this call, so this test covers them.
    if (form_)
        form_->touchUp(
            node, [this] { requestCaptcha(); }, [this] { confirm(); });
}

void HCBindingPhone::requestCaptcha() {
    // A press during the count is ignored, so no second code request goes out until it ends.
    if (form_->countDown().isRunning()) return;
    const std::optional<std::string> phone = form_->phoneForCaptcha();
    if (!phone) return;
    if (auto m = model()) {
        m->getCaptcha(*phone, HCBindingPhoneModel::kCaptchaType);
    } else {
        HC_LOG(Warn) << "HCBindingPhone: no model to ask for a code";
    }
    // Whatever the server then answers.
    scheduleCountDown();
}

void HCBindingPhone::confirm() {
    const std::optional<HCFindPassWordForm::Entries> entries = form_->confirmEntries();
    if (!entries) return;
    if (auto m = model()) {
        m->bindingPhone(entries->phone, entries->captcha, entries->password);
    } else {
        HC_LOG(Warn) << "HCBindingPhone: no model to send the binding with";
    }
}

void HCBindingPhone::scheduleCountDown() {
    if (form_) form_->countDown().scheduleCountDown();
}

void HCBindingPhone::unScheduleCountDown() {
    if (form_) form_->countDown().unScheduleCountDown();
}

void HCBindingPhone::phoneBound() {
    // onClose stops the countdown as well; a second stop only sets the same idle state again.
    unScheduleCountDown();
    removeWithNode(viewClass().viewName());
}

void HCBindingPhone::onClose() {
    ViewBase::onClose();
    unScheduleCountDown();
}
