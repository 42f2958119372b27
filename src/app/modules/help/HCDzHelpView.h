#pragma once
// The hold'em help popup, "help.HCDzHelpView", opened from the room list: three tabs (how to play, the
// controls, the hand types) over a web view of the packaged page of the chosen tab. Every opening starts on
// the first tab; the web view is made off screen and moved into the page area half a second later, once the
// popup has popped in. The move is the popup's own timer, so a popup closed sooner moves nothing.
#include <memory>
#include <string>

#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class WebView;
}

class HCDzHelpView : public ViewBase {
public:
    static const ViewClass& viewClass();

    static constexpr int kPages = 3;
    static constexpr float kMoveDelay = 0.5f;
    static constexpr engine::Vec2 kParked{-5690, 260};
    static constexpr engine::Vec2 kShown{569, 260};
    static constexpr engine::Size kPageSize{779, 390};

    // The packaged page of a tab (1-3); "" for any other number.
    static std::string pagePath(int page);

    void onShow() override;
    void touchUp(const engine::NodePtr& button) override;
    // Loads page 1-3; any other number loads nothing.
    void loadHelpView(int page);

    // The web view of the open popup.
    static std::weak_ptr<engine::ui::WebView> WebView;
};
