/*
 * Ends a prompt and reports it: the Done and Back handlers close through the subclass's _doClose
 * and call the record's own function, while onClose tells closeFun separately.
 */
#include "app/modules/prompt/modules/HCPromptView.h"

void HCPromptView::onClose() {
    ViewBase::onClose();
    if (closeTold_ || !info.closeFun) return;
    // Set before the call, so a closeFun that leads back here is not told twice.
    closeTold_ = true;
    const PromptInfo::Callback told = info.closeFun;
    told({});
}

void HCPromptAlertView::findAlertNodes(const std::string& prefix) {
    textTitle = nodeField<engine::ui::Text>(prefix + "Text_Title");
    textContent = nodeField<engine::ui::Text>(prefix + "Text_Content");
    buttonDone = nodeField<engine::ui::Button>(prefix + "Button_Done");
    buttonBack = nodeField<engine::ui::Button>(prefix + "Button_Back");
}

void HCPromptAlertView::onClickDone() {
    // Copied, so callback and parameter outlive a close that releases the view.
    const PromptInfo asked = info;
    _doClose();
    if (asked.doneFun) asked.doneFun(asked.doneFunParam);
}

void HCPromptAlertView::onClickBack() {
    const PromptInfo asked = info;
    // Called first, a failing backFun leaves the alert open.
    if (backOrder_ == BackOrder::CloseThenCall) _doClose();
    if (asked.backFun) asked.backFun(asked.backFunParam);
    if (backOrder_ == BackOrder::CallThenClose) _doClose();
}
