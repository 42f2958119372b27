#pragma once
// The fishing help popup, "help.HCVudaHelpView", opened from the fishing room list: one page, no tabs. Its
// web view is made on the holder "VudaHelp_node" 2000 px to the left, out of sight while the page loads
// unscaled, and moved onto the holder a second later by the popup's own one-shot timer, so a popup closed
// sooner moves nothing.
#include <memory>

#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class WebView;
}

class HCVudaHelpView : public ViewBase {
public:
    static const ViewClass& viewClass();

    static constexpr const char* kPage = "help/cuilan/buyu-help.html";
    static constexpr float kMoveDelay = 1.0f;
    static constexpr engine::Vec2 kParked{-2000, 0};
    static constexpr engine::Vec2 kShown{0, 0};
    static constexpr engine::Size kPageSize{860, 410};

    void onShow() override;

    // The web view of the popup last shown.
    static std::weak_ptr<engine::ui::WebView> webView;
};
