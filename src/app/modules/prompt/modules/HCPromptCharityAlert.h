#pragma once
// The relief-money offer: the tip alert's frame and node names with fixed content ("救济金", "领取",
// "游戏币 x1000"); only the close icon follows the record. Its buttons work as the tip alert's.
#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HCPromptCharityAlert : public HCPromptAlertView {
public:
    static const ViewClass& viewClass();
    static PromptInfo defaults();

    void onCreate() override;
    void showWithInfo(const PromptInfo& given);
};
