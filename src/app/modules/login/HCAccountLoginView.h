#pragma once
// The account login popup over the login scene: a phone number and a password, checked here and handed
// to the login scene's model; and the link to password recovery. It has no model of its own.
#include <memory>

#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class EditBox;
}

class HCAccountLogin : public ViewBase {
public:
    static constexpr const char* kFindPassWordView = "login.HCFindPassWordView";
    static constexpr float kBoxFontSize = 20;
    static constexpr int kPhoneMaxLength = 11;
    static constexpr int kPwdMaxLength = 18;
    static constexpr int kBoxZ = 10;

    static const ViewClass& viewClass();

    void onCreate() override;
    // Makes the two edit boxes in place of the hidden layout fields.
    void initView();
    void touchUp(const engine::NodePtr& node) override;

    std::shared_ptr<engine::ui::EditBox> EditBoxPhone;
    std::shared_ptr<engine::ui::EditBox> EditBoxPwd;

private:
    // The checks, phone number first; true when the login went out to the scene's model.
    bool confirm();
    void gotoFindPassWord();
};
