/*
 * Opens one of two prompts when a shot cannot be paid for and carries out the button pressed.
 * progressCheckCharity stores the count on which checkMoney chooses: above zero the prompt leads
 * to _goGetCharity, whose answer arrives in progressGetCharity, otherwise to _goRechargeView or
 * _goExit.
 */
#include "app/games/vuda/modules/rely/VUDACharity.h"

#include <string>

#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/messages/CommonMsgDefine.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsEffect.h"
#include "host/HostServices.h"

void VUDACharity::checkMoney() {
    if (isShowing_) return;
    isShowing_ = true;
    // The prompt's callbacks do not keep the table alive. The object must be owned by a
    // shared_ptr, or this pointer is empty and closeFun cannot clear isShowing_.
    std::weak_ptr<VUDACharity> weak = weak_from_this();
    PromptInfo info;
    info.closeFun = [weak](const std::any&) {
        if (auto self = weak.lock()) self->isShowing_ = false;
    };
    if (charityCount_ > 0) {
        info.doneFun = [weak](const std::any&) {
            if (auto self = weak.lock()) self->_goGetCharity();
        };
        services().HCPromptCtrl().showCharityAlert(info);
        return;
    }
    info.title = kRechargeTitle;
    info.content = kRechargeContent;
    info.doneFun = [weak](const std::any&) {
        if (auto self = weak.lock()) self->_goRechargeView();
    };
    info.backFun = [weak](const std::any&) {
        if (auto self = weak.lock()) self->_goExit();
    };
    services().HCPromptCtrl().showTipAlert(info);
}

void VUDACharity::progressCheckCharity(int leftCounts) {
    charityCount_ = leftCounts > 0 ? leftCounts : 0;
}

void VUDACharity::_goGetCharity() {
    services().HCUtilsEffect().waitLoad();
    if (calls_.send) calls_.send(CommonMsgDefine::CallReplyGetCharity_151_17);
}

void VUDACharity::progressGetCharity(int errorCode) {
    services().HCUtilsEffect().waitClose();
    if (errorCode == 0) {
        // A claim is counted when it is granted, not when it is asked for, so a refused one leaves
        // the count as it was.
        if (charityCount_ > 0) --charityCount_;
        services().HCPromptCtrl().showTipToastWithInfo(kClaimed);
        return;
    }
    services().HCPromptCtrl().showTipToastWithInfo(kNotClaimed);
}

void VUDACharity::_goRechargeView() {
    host::HostServices& bridge = services().HCHostBridge();
    const auto& id = HCFields::field(session().HCUserInfo, "UserID");
    // A text id is used as it is, a number becomes its digits, and anything else gives an empty
    // user.
    const std::string user = id.is_string() ? id.get<std::string>() : id.is_number() ? id.dump() : "";
    if (bridge.platform() == "android") {
        bridge.callStaticMethod("AppActivity", "showPayView",
                                {host::HostValue(kPayKind), host::HostValue(kPayAmount), host::HostValue(user),
                                 host::HostValue(kPayChannel), host::HostValue(kPayMethods)});
        return;
    }
    // Every other platform pays through the bridge, the desktop included.
    bridge.clPay(kPayKind, kPayAmount, user, kPayChannel, kPayMethods);
}

void VUDACharity::_goExit() {
    if (calls_.exit) calls_.exit();
}
