#pragma once
// The login scene: follows the host's load progress on the first visit, then signs the player in
// automatically from the stored guest identity or account, or on a touch of fast login or account
// login. Its model builds and answers the logon requests; later visits show the login panel at once
// under the wait spinner and never log in by themselves.
#include <memory>
#include <string>

#include "packages/mvc/ViewBase.h"

class HCLoginModel;

class HCLoginView : public ViewBase {
public:
    static constexpr const char* kBackgroundMusic = "Hall/Source/Sound/background";
    static constexpr const char* kAnimation = "ClAnim/cl_denglu";
    static constexpr int kAnimationLastFrame = 50;
    static constexpr int kTipCount = 7;

    static const ViewClass& viewClass();

    void onCreate() override;
    void onShow() override;
    void onClose() override;

    // The host's load progress: up to 100 moves the bar (first visit only); above 100 ends the load.
    void loadProcess(double percent);
    void aoutLogin();
    void touchUp(const engine::NodePtr& node) override;
    void gotoNotice();
    // On Android any key pressed on this scene quits the application.
    void initBackEvent();

    // The text of the test address field, and whether the field stands where its text counts.
    std::string ipText() const;
    bool ipFieldOnScreen() const;

    // The popups last opened from this scene (null until then, or once closed).
    std::weak_ptr<ViewBase> AccountLogonView;
    std::weak_ptr<ViewBase> FindPwdView;

private:
    std::shared_ptr<HCLoginModel> model() const;
    // Wait spinner, send type, then the model's login.
    void startLogin(int sendType, const std::string& phoneNumber, const std::string& password);
    void showLoginPanel();
};
