/*
 * Resets the tabs and has openHelpWebView make a new web view each time the popup shows, then
 * loads another page into that view when a tab is pressed. The static weak pointer is filled by
 * openHelpWebView and read by loadHelpView, so with no live view a press changes the tabs and
 * loads nothing.
 */
#include "app/modules/help/HCDzHelpView.h"

#include <array>

#include "app/modules/help/HCHelpWebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const std::array<const char*, HCDzHelpView::kPages> kTabs{"DzHelp_btn1", "DzHelp_btn2", "DzHelp_btn3"};
constexpr const char* kMoveKey = "DzHelp_showPage";

}  // namespace

HC_VIEW(HCDzHelpView, ViewBase, "app.modules", "help.HCDzHelpView", .RESOURCE_FILENAME = "DzHelpView",
        .RESOURCE_PREFIX = "DzHelp_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"DzHelp_btn3", "DzHelp_btn2", "DzHelp_btn1"});

std::weak_ptr<engine::ui::WebView> HCDzHelpView::WebView;

std::string HCDzHelpView::pagePath(int page) {
    if (page < 1 || page > kPages) return "";
    return "help/cuilan/dezhou-help0" + std::to_string(page) + ".html";
}

void HCDzHelpView::onShow() {
    ViewBase::onShow();
    // All the tabs are set, not just the first, so one left disabled by an earlier choice can be
    // pressed again.
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (auto tab = std::dynamic_pointer_cast<engine::ui::Button>(field(kTabs[i])))
            tab->setEnabled(i != 0);
    }
    openHelpWebView(*this, {kPageSize, kParked, kShown, kMoveDelay}, pagePath(1), kMoveKey, WebView);
}

void HCDzHelpView::touchUp(const engine::NodePtr& button) {
    if (!button) return;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        // The tabs are touched only after a name matches, so a press on some other node leaves the
        // selection as it was.
        if (button->name() != kTabs[i]) continue;
        for (const char* name : kTabs) {
            if (auto tab = std::dynamic_pointer_cast<engine::ui::Button>(field(name))) tab->setEnabled(true);
        }
        if (auto tab = std::dynamic_pointer_cast<engine::ui::Button>(button)) tab->setEnabled(false);
        loadHelpView(static_cast<int>(i) + 1);
    }
}

void HCDzHelpView::loadHelpView(int page) {
    const std::string path = pagePath(page);
    if (path.empty()) return;
    if (auto web = WebView.lock()) web->loadFile(path);
}
