#pragma once
// The timed one-line notice: its background's bottom centre stands at `position`; after `time` seconds it
// calls doneFun and removes itself. It neither fades nor takes touches; several may stand at once.
#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Text.h"

class HCPromptTipToast : public HCPromptOverlayView {
public:
    static const ViewClass& viewClass();
    static PromptInfo defaults();

    void onCreate() override;
    void showWithInfo(const PromptInfo& given);
    void onViewDone();

    engine::NodePtr nodeContent;
    engine::ui::TextPtr textContent;
};
