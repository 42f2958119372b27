#pragma once
// The two-button question: Done on the left, Back on the right, both always shown. Both close the alert
// before their callback runs, so a callback may open a new prompt on a stack that no longer holds this one.
#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HCPromptConfirmAlert : public HCPromptMaskedView {
public:
    static constexpr const char* kViewName = "prompt.modules.HCPromptConfirmAlert";

    static const ViewClass& viewClass();
    static PromptInfo defaults();

    void onCreate() override;
    void showWithInfo(const PromptInfo& given);
    void onClickDone();
    void onClickBack();

    engine::ui::TextPtr textTitle;
    engine::ui::TextPtr textContent;
    engine::ui::ButtonPtr buttonDone;
    engine::ui::ButtonPtr buttonBack;
};
