#pragma once
// The slot's help popup, "help.HCShzHelpView", opened from the slot's room list: three tabs (the rules,
// the odds, the pay lines) over a web view of the packaged page of the chosen tab. The selected tab is
// disabled and its label white with an orange glow, the others dark brown. Every opening starts on the
// first tab; the web view is made off screen and moved over the content frame half a second later, by the
// popup's own one-shot timer, so a popup closed sooner moves nothing.
#include <memory>
#include <string>

#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class WebView;
class Text;
}  // namespace engine::ui

class HCShzHelpView : public ViewBase {
public:
    static const ViewClass& viewClass();

    static constexpr int kPages = 3;
    static constexpr float kMoveDelay = 0.5f;
    static constexpr engine::Vec2 kParked{-5680, 245};
    static constexpr engine::Vec2 kShown{568, 245};
    static constexpr engine::Size kPageSize{720, 370};

    // The packaged page of a tab (1-3); "" for any other number.
    static std::string pagePath(int page);

    void onShow() override;
    void touchUp(const engine::NodePtr& button) override;
    // Loads page 1-3; any other number loads nothing.
    void loadHelpView(int page);
    // The label's look: the selected one (white, orange glow) or not (dark brown).
    static void changeText(engine::ui::Text& label, bool notSelected);

    // The web view of the open popup.
    static std::weak_ptr<engine::ui::WebView> WebView;
};
