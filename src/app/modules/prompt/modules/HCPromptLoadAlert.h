#pragma once
// The please-wait alert. Without cancelling it waits `timeout` seconds (the keyed delayed call
// "PromptLoadAlert_AutoFinish") and then shows its Back button; it never closes by itself. However it
// closes, its delayed call stops with it.
#include <memory>

#include "app/modules/prompt/modules/HCPromptView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HCPromptLoadAlert : public HCPromptMaskedView {
public:
    static constexpr const char* kAutoFinishKey = "PromptLoadAlert_AutoFinish";

    static const ViewClass& viewClass();
    static PromptInfo defaults();

    void onCreate() override;
    void showWithInfo(const PromptInfo& given);
    void onClickBack();
    // Closes without any callback.
    void finish();
    void _onTimeout();
    void _doClose() override;

    // On the current scene's popup stack: not yet closing by any way.
    bool isOpen() const;

    void onClose() override;

    engine::ui::TextPtr textContent;
    engine::ui::ButtonPtr buttonBack;

private:
    void stopTimeout();

    // The newest alert's wait holds the shared key; an older one must not stop it.
    inline static std::weak_ptr<const HCPromptLoadAlert> timeoutOwner_;
};
