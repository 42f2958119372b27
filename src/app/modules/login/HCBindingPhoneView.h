#pragma once
// The phone binding popup over the hall: the recovery popup's form, whose code request (Type 2) and
// binding go out through its own model on the connection the login left open for the hall.
#include <memory>

#include "app/modules/login/HCBindingPhoneModel.h"
#include "app/modules/login/HCFindPassWordForm.h"
#include "packages/mvc/ViewBase.h"

class HCBindingPhone : public ViewBase, public HCPhoneBoundListener {
public:
    static const ViewClass& viewClass();

    void onCreate() override;
    void initView();
    void touchUp(const engine::NodePtr& node) override;
    void scheduleCountDown();
    void unScheduleCountDown();
    // The countdown stops and the popup closes.
    void phoneBound() override;
    // The model stops listening, then the countdown is reset.
    void onClose() override;

    HCFindPassWordForm& form() { return *form_; }

private:
    std::shared_ptr<HCBindingPhoneModel> model() const;
    void requestCaptcha();
    void confirm();

    std::unique_ptr<HCFindPassWordForm> form_;
};
