/*
 * Shows a message with a Done button and an optional close icon. showWithInfo merges the record
 * over the defaults and writes it into the nodes found in onCreate, so it must run after creation.
 * The merged record stays in info, where takeBackKey later reads it.
 */
#include "app/modules/prompt/modules/HCPromptTipAlert.h"

#include "packages/mvc/MvcRegistry.h"

namespace {
engine::TextHAlign hAlignOf(PromptAlignment alignment) {
    switch (alignment) {
        case PromptAlignment::Left:
            return engine::TextHAlign::Left;
        case PromptAlignment::Right:
            return engine::TextHAlign::Right;
        case PromptAlignment::Center:
            break;
    }
    // Center arrives here by its break, as would a value outside the enumerators.
    return engine::TextHAlign::Center;
}
}  // namespace

HC_VIEW(HCPromptTipAlert, ViewBase, "app.modules", "prompt.modules.HCPromptTipAlert",
        .RESOURCE_FILENAME = "Prompt_TipAlert", .RESOURCE_PREFIX = "Prompt_TipAlert_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{
            {"Prompt_TipAlert_Button_Done", &HCPromptAlertView::onClickDone},
            {"Prompt_TipAlert_Button_Back", &HCPromptAlertView::onClickBack}});

PromptInfo HCPromptTipAlert::defaults() {
    PromptInfo d;
    d.title = "提示";
    d.content = "是否确认本操作？";
    d.confirmValue = "确认";
    d.enableCancel = true;
    return d;
}

void HCPromptTipAlert::onCreate() {
    HCPromptMaskedView::onCreate();
    findAlertNodes("Prompt_TipAlert_");
}

void HCPromptTipAlert::showWithInfo(const PromptInfo& given, PromptAlignment alignment) {
    info = given.mergedOver(defaults());
    textContent->setTextHorizontalAlignment(hAlignOf(alignment));
    textTitle->setString(info.title.value_or(""));
    textContent->setString(info.content.value_or(""));
    buttonDone->setTitleText(info.confirmValue.value_or(""));
    // The close icon has no title: backValue is not read.
    buttonBack->setVisible(info.enableCancel.value_or(false));
}

bool HCPromptTipAlert::takeBackKey() {
    // False leaves the key to the caller's usual handling; true reports it as used. The disconnect
    // alert sets backKeyActs, so there the key runs onClickBack and with it backFun.
    if (!info.backKeyActs.value_or(false)) return false;
    onClickBack();
    return true;
}
