#pragma once
// The two-button question: Done on the left, Back on the right, both always shown. Both close the alert
// before their callback runs, so a callback may open a new prompt on a stack that no longer holds this one.
#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HCPromptConfirmAlert : public HCPromptAlertView {
public:
    HCPromptConfirmAlert() : HCPromptAlertView(BackOrder::CloseThenCall) {}

    static const ViewClass& viewClass();
    static PromptInfo defaults();

    void onCreate() override;
    void showWithInfo(const PromptInfo& given);
};
