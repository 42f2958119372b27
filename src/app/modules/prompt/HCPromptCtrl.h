#pragma once
// The client's standard prompts: alerts over the mask and overlays above everything.
#include <string>
#include <vector>

#include "app/modules/prompt/PromptInfo.h"

class HCPromptCtrl {
public:
    enum class Alignment { Left, Center, Right };

    virtual ~HCPromptCtrl() = default;

    virtual void showTipAlert(const PromptInfo& info = {}, Alignment alignment = Alignment::Center);
    void showTipAlertWithInfo(const std::string& text);
    virtual void showConfirmAlert(const PromptInfo& info = {});
    virtual void showCharityAlert(const PromptInfo& info = {});
    virtual void showLoadAlert(const PromptInfo& info = {});
    virtual void finishLoadAlert();
    virtual void showTipToast(const PromptInfo& info = {});
    void showTipToastWithInfo(const std::string& text, std::optional<double> seconds = std::nullopt);
    virtual void showTipAward(const PromptInfo& info = {});

    // What was asked, newest last; the prompt screens build on this record.
    struct Shown {
        std::string kind;
        PromptInfo info;
    };
    const std::vector<Shown>& shown() const { return shown_; }

protected:
    std::vector<Shown> shown_;
};
