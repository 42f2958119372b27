#include "app/modules/prompt/modules/HCPromptConfirmAlert.h"

#include "app/modules/prompt/HCPromptCtrl.h"
#include "packages/mvc/MvcRegistry.h"

const ViewClass& HCPromptConfirmAlert::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCPromptConfirmAlert, ViewBase>(
        "HCPromptConfirmAlert",
        {.RESOURCE_FILENAME = "Prompt_ConfirmAlert",
         .RESOURCE_PREFIX = "Prompt_ConfirmAlert_",
         .RESOURCE_BINDING = std::vector<ResourceBinding>{
             {"Prompt_ConfirmAlert_Button_Done", &HCPromptConfirmAlert::onClickDone},
             {"Prompt_ConfirmAlert_Button_Back", &HCPromptConfirmAlert::onClickBack}}});
    return cls;
}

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
    textTitle = nodeField<engine::ui::Text>("Prompt_ConfirmAlert_Text_Title");
    textContent = nodeField<engine::ui::Text>("Prompt_ConfirmAlert_Text_Content");
    buttonDone = nodeField<engine::ui::Button>("Prompt_ConfirmAlert_Button_Done");
    buttonBack = nodeField<engine::ui::Button>("Prompt_ConfirmAlert_Button_Back");
}

void HCPromptConfirmAlert::showWithInfo(const PromptInfo& given) {
    info = given.mergedOver(defaults());
    textTitle->setString(info.title.value_or(""));
    textContent->setString(info.content.value_or(""));
    buttonDone->setTitleText(info.confirmValue.value_or(""));
    buttonBack->setTitleText(info.backValue.value_or(""));
}

void HCPromptConfirmAlert::onClickDone() {
    const PromptInfo asked = info;
    _doClose();
    if (asked.doneFun) asked.doneFun(asked.doneFunParam);
}

void HCPromptConfirmAlert::onClickBack() {
    const PromptInfo asked = info;
    _doClose();
    if (asked.backFun) asked.backFun(asked.backFunParam);
}

HC_REGISTER_VIEW("app.modules.prompt.modules.HCPromptConfirmAlert", HCPromptConfirmAlert);
