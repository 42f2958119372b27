#include "app/modules/prompt/HCPromptCtrl.h"

void HCPromptCtrl::showTipAlert(const PromptInfo& info, Alignment) {
    shown_.push_back({"TipAlert", info});
}

void HCPromptCtrl::showTipAlertWithInfo(const std::string& text) {
    PromptInfo info;
    info.content = text;
    showTipAlert(info);
}

void HCPromptCtrl::showConfirmAlert(const PromptInfo& info) {
    shown_.push_back({"ConfirmAlert", info});
}
void HCPromptCtrl::showCharityAlert(const PromptInfo& info) {
    shown_.push_back({"CharityAlert", info});
}
void HCPromptCtrl::showLoadAlert(const PromptInfo& info) {
    shown_.push_back({"LoadAlert", info});
}
void HCPromptCtrl::finishLoadAlert() {}
void HCPromptCtrl::showTipToast(const PromptInfo& info) {
    shown_.push_back({"TipToast", info});
}

void HCPromptCtrl::showTipToastWithInfo(const std::string& text, std::optional<double> seconds) {
    PromptInfo info;
    info.content = text;
    if (seconds) info.time = seconds;
    showTipToast(info);
}

void HCPromptCtrl::showTipAward(const PromptInfo& info) {
    shown_.push_back({"TipAward", info});
}
