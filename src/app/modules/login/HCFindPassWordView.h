#pragma once
// The password recovery popup over the login scene: asks for an SMS code on a logon connection of its
// own, then sends the phone number, the code and the new password. It has no model: both requests go
// through the login scene's model, which tells it the answer (a tip to show, or the password found)
// through HCFindPassWordPage, finding it through the login view's FindPwdView.
#include <memory>

#include "app/modules/login/HCFindPassWordForm.h"
#include "app/modules/login/HCLoginModel.h"
#include "packages/mvc/ViewBase.h"

class HCLoginView;

class HCFindPassWord : public ViewBase, public HCFindPassWordPage {
public:
    static const ViewClass& viewClass();

    void onCreate() override;
    // Makes the three edit boxes in place of the hidden layout fields.
    void initView();
    void touchUp(const engine::NodePtr& node) override;
    void scheduleCountDown();
    void unScheduleCountDown();
    void passwordFound() override;
    void showTip(Tip tip, const std::string& text) override;
    void onClose() override;

    HCFindPassWordForm& form() { return *form_; }

private:
    void requestCaptcha();
    void confirm();
    // The login scene and its model, which make the connection and send the requests.
    static std::shared_ptr<HCLoginView> loginView();
    static std::shared_ptr<HCLoginModel> loginModel();

    std::unique_ptr<HCFindPassWordForm> form_;
};
