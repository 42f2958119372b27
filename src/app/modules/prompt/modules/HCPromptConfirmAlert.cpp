/*
 * Asks a question with two titled buttons. onCreate looks up the layout nodes, and showWithInfo
 * must come after it, because it writes the merged texts straight into them.
 */
#include "app/modules/prompt/modules/HCPromptConfirmAlert.h"

#include "app/modules/prompt/HCPromptCtrl.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCPromptConfirmAlert, ViewBase, "app.modules", "prompt.modules.HCPromptConfirmAlert",
        .RESOURCE_FILENAME = "Prompt_ConfirmAlert", .RESOURCE_PREFIX = "Prompt_ConfirmAlert_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{
            {"Prompt_ConfirmAlert_Button_Done", &HCPromptAlertView::onClickDone},
            {"Prompt_ConfirmAlert_Button_Back", &HCPromptAlertView::onClickBack}});

// enableCancel is left out because showWithInfo does not read it.
PromptInfo HCPromptConfirmAlert::defaults() {
    PromptInfo d;
    d.title = "提示";
    d.content = "是否确认本操作？";
    d.confirmValue = "确认";
    d.backValue = "取消";
    return d;
}

void HCPromptConfirmAlert::onCreate() {
    HCPromptMaskedView::onCreate();
    // The popup stack gives it its own z order when it is pushed.
    setLocalZOrder(HCPromptCtrl::kOverlayZ);
    findAlertNodes("Prompt_ConfirmAlert_");
}

void HCPromptConfirmAlert::showWithInfo(const PromptInfo& given) {
    info = given.mergedOver(defaults());
    // defaults() fills all four texts, so the empty fallbacks do not come into play. A caller
    // giving only content still gets "提示", "确认" and "取消".
    textTitle->setString(info.title.value_or(""));
    textContent->setString(info.content.value_or(""));
    buttonDone->setTitleText(info.confirmValue.value_or(""));
    buttonBack->setTitleText(info.backValue.value_or(""));
}
