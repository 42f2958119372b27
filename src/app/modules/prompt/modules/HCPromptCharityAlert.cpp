#include "app/modules/prompt/modules/HCPromptCharityAlert.h"

#include "packages/mvc/MvcRegistry.h"

const ViewClass& HCPromptCharityAlert::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCPromptCharityAlert, ViewBase>(
        "HCPromptCharityAlert", {.RESOURCE_FILENAME = "Prompt_Charity",
                                 .RESOURCE_PREFIX = "Prompt_TipAlert_",
                                 .RESOURCE_BINDING = std::vector<ResourceBinding>{
                                     {"Prompt_TipAlert_Button_Done", &HCPromptCharityAlert::onClickDone},
                                     {"Prompt_TipAlert_Button_Back", &HCPromptCharityAlert::onClickBack}}});
    return cls;
}

PromptInfo HCPromptCharityAlert::defaults() {
    PromptInfo d;
    d.enableCancel = true;
    return d;
}

void HCPromptCharityAlert::onCreate() {
    HCPromptMaskedView::onCreate();
    textTitle = nodeField<engine::ui::Text>("Prompt_TipAlert_Text_Title");
    textContent = nodeField<engine::ui::Text>("Prompt_TipAlert_Text_Content");
    buttonDone = nodeField<engine::ui::Button>("Prompt_TipAlert_Button_Done");
    buttonBack = nodeField<engine::ui::Button>("Prompt_TipAlert_Button_Back");
}

void HCPromptCharityAlert::showWithInfo(const PromptInfo& given) {
    // The title, the Done title and the amount stand fixed in the layout.
    info = given.mergedOver(defaults());
    buttonBack->setVisible(info.enableCancel.value_or(false));
}

void HCPromptCharityAlert::onClickDone() {
    const PromptInfo asked = info;
    _doClose();
    if (asked.doneFun) asked.doneFun(asked.doneFunParam);
}

void HCPromptCharityAlert::onClickBack() {
    const PromptInfo asked = info;
    if (asked.backFun) asked.backFun(asked.backFunParam);
    _doClose();
}

HC_REGISTER_VIEW("app.modules.prompt.modules.HCPromptCharityAlert", HCPromptCharityAlert);
