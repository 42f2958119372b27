#pragma once
// The message alert: title, message (aligned as asked), a Done button and the close icon (Back) when
// cancelling is allowed. Done closes and then calls doneFun; Back calls backFun and then closes. The back
// key only closes it, unless the caller asked it to act as Back.
#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HCPromptTipAlert : public HCPromptAlertView {
public:
    static const ViewClass& viewClass();
    static PromptInfo defaults();

    void onCreate() override;
    void showWithInfo(const PromptInfo& given, PromptAlignment alignment = PromptAlignment::Center);
    // With backKeyActs, the back key is the Back button.
    bool takeBackKey() override;
};
