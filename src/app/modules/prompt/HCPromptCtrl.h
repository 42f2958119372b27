#pragma once
// The client's standard prompts, one call each. Alerts (tip, confirm, charity, load) are popups of the
// current scene view over the shared mask; the toast and the award notice are overlays at z 999 above
// every popup, without mask and without touches, that remove themselves when their time is up. Every show
// builds a new view whose record is the caller's fields copied over the prompt's defaults.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/modules/prompt/PromptInfo.h"

class HCPromptLoadAlert;
class HCSocketManager;
class ViewBase;

class HCPromptCtrl {
public:
    using Alignment = PromptAlignment;

    // Overlays lie above the popups (100 + 2n), the mask and the wait spinner (200, 201).
    static constexpr int kOverlayZ = 999;

    virtual ~HCPromptCtrl() = default;

    virtual void showTipAlert(const PromptInfo& info = {}, Alignment alignment = Alignment::Center);
    void showTipAlertWithInfo(const std::string& text);
    virtual void showConfirmAlert(const PromptInfo& info = {});
    virtual void showCharityAlert(const PromptInfo& info = {});
    virtual void showLoadAlert(const PromptInfo& info = {});
    // Finishes the load alert opened last while it is still open; nothing otherwise.
    virtual void finishLoadAlert();
    virtual void showTipToast(const PromptInfo& info = {});
    void showTipToastWithInfo(const std::string& text, std::optional<double> seconds = std::nullopt);
    virtual void showTipAward(const PromptInfo& info = {});

    // Handles the dispatcher's events with the prompts of the service in place when one is raised: a
    // lost connection shows the disconnect alert, whose every way out (the back key too) opens
    // loginScene; an operation error shows the alert of its code.
    static void hear(HCSocketManager& sockets, std::string loginScene);
    void showDisconnectAlert(const std::string& loginScene);
    void showOperateError(const nlohmann::ordered_json& body);

    // The load alert opened last (null once it has gone).
    std::shared_ptr<HCPromptLoadAlert> loadAlert() const { return loadAlert_.lock(); }

    // What was asked, newest last, whether or not a scene was there to show it on.
    struct Shown {
        std::string kind;
        PromptInfo info;
    };
    const std::vector<Shown>& shown() const { return shown_; }

protected:
    std::vector<Shown> shown_;

private:
    // The current scene view, or null (logged) when there is none to show `kind` on.
    static std::shared_ptr<ViewBase> hostScene(const std::string& kind);
    template <class View>
    static std::shared_ptr<View> pushMasked(const std::string& kind, const std::string& viewName);
    template <class View>
    static std::shared_ptr<View> addOverlay(const std::string& kind, const std::string& viewName);

    std::weak_ptr<HCPromptLoadAlert> loadAlert_;
};
