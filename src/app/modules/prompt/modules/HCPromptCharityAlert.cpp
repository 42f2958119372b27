/*
 * Shows a masked offer whose texts come from the layout, so showing it merges the record and sets
 * just the visibility of the close icon. The merged record stays in info.
 */
#include "app/modules/prompt/modules/HCPromptCharityAlert.h"

#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCPromptCharityAlert, ViewBase, "app.modules", "prompt.modules.HCPromptCharityAlert",
        .RESOURCE_FILENAME = "Prompt_Charity", .RESOURCE_PREFIX = "Prompt_TipAlert_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{
            {"Prompt_TipAlert_Button_Done", &HCPromptAlertView::onClickDone},
            {"Prompt_TipAlert_Button_Back", &HCPromptAlertView::onClickBack}});

PromptInfo HCPromptCharityAlert::defaults() {
    PromptInfo d;
    d.enableCancel = true;
    return d;
}

void HCPromptCharityAlert::onCreate() {
    HCPromptMaskedView::onCreate();
    // This prefix must match the node names in the Prompt_Charity layout, which are the tip
    // alert's.
    findAlertNodes("Prompt_TipAlert_");
}

void HCPromptCharityAlert::showWithInfo(const PromptInfo& given) {
    // The title, the Done title and the amount stand fixed in the layout.
    info = given.mergedOver(defaults());
    // Visible unless the caller gives enableCancel false, since defaults() sets it true.
    buttonBack->setVisible(info.enableCancel.value_or(false));
}
