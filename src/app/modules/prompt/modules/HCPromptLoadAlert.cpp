/*
 * Shows a wait message and, when cancelling is not allowed at first, offers the Back button after
 * a delay. The delayed call runs under one key shared by all load alerts, so timeoutOwner_ records
 * whose wait it is. The closing paths, _doClose and onClose, go through stopTimeout, which ends
 * the wait only for its owner.
 */
#include "app/modules/prompt/modules/HCPromptLoadAlert.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCPromptLoadAlert, ViewBase, "app.modules", "prompt.modules.HCPromptLoadAlert",
        .RESOURCE_FILENAME = "Prompt_LoadAlert", .RESOURCE_PREFIX = "Prompt_LoadAlert_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{
            {"Prompt_LoadAlert_Button_Back", &HCPromptLoadAlert::onClickBack}});

PromptInfo HCPromptLoadAlert::defaults() {
    PromptInfo d;
    d.content = "请稍后...";
    d.enableCancel = false;
    d.timeout = 10;
    return d;
}

void HCPromptLoadAlert::onCreate() {
    HCPromptMaskedView::onCreate();
    setLocalZOrder(HCPromptCtrl::kOverlayZ);
    textContent = nodeField<engine::ui::Text>("Prompt_LoadAlert_Text_Content");
    buttonBack = nodeField<engine::ui::Button>("Prompt_LoadAlert_Button_Back");
}

void HCPromptLoadAlert::showWithInfo(const PromptInfo& given) {
    info = given.mergedOver(defaults());
    textContent->setString(info.content.value_or(""));
    const bool cancel = info.enableCancel.value_or(false);
    buttonBack->setVisible(cancel);
    // Back is already on offer, so no wait is needed and one held by an older alert is left
    // running.
    if (cancel) return;

    HCUtilsCoroutine& co = services().HCUtilsCoroutine();
    // Ends an older alert's wait before this one takes over the key.
    co.stopByKey(kAutoFinishKey);
    std::weak_ptr<HCPromptLoadAlert> self = std::static_pointer_cast<HCPromptLoadAlert>(shared_from_this());
    co.waitByKey(kAutoFinishKey, info.timeout.value_or(10), [self](const std::any&) {
        if (auto alert = self.lock()) alert->_onTimeout();
    });
    timeoutOwner_ = self;
}

void HCPromptLoadAlert::onClickBack() {
    // The copy keeps the callback and its param intact should the callback change info. It runs
    // while the alert is still open.
    const PromptInfo asked = info;
    if (asked.backFun) asked.backFun(asked.backFunParam);
    _doClose();
}

void HCPromptLoadAlert::finish() {
    stopTimeout();
    _doClose();
}

void HCPromptLoadAlert::_onTimeout() {
    if (!isOpen()) return;
    stopTimeout();
    // The timeout reveals Back and leaves the alert open.
    buttonBack->setVisible(true);
}

void HCPromptLoadAlert::_doClose() {
    stopTimeout();
    HCPromptMaskedView::_doClose();
}

bool HCPromptLoadAlert::isOpen() const {
    const auto& scene = services().HCUIManager().HCCurrentScene();
    if (!scene) return false;
    for (const PopupStackEntry& entry : scene->nodeArray) {
        if (entry.popup.lock().get() == this) return true;
    }
    return false;
}

void HCPromptLoadAlert::onClose() {
    // The back key, the mask and a scene change close it without _doClose.
    stopTimeout();
    HCPromptMaskedView::onClose();
}

void HCPromptLoadAlert::stopTimeout() {
    // An alert that does not own the wait returns here. This also makes repeated calls harmless:
    // finish stops the wait, and _doClose then finds no owner.
    if (timeoutOwner_.lock().get() != this) return;
    timeoutOwner_.reset();
    services().HCUtilsCoroutine().stopByKey(kAutoFinishKey);
}
