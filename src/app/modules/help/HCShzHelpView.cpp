/*
 * Opens a parked web view through openHelpWebView on show; a tab press then restyles the tabs and
 * loads the matching page into that view. The pressed button's name gives the page number,
 * pagePath turns it into a path, and an empty path stops the load. The selection lives in the
 * buttons' enabled flags and label colours.
 */
#include "app/modules/help/HCShzHelpView.h"

#include <array>

#include "app/modules/help/HCHelpWebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const std::array<const char*, HCShzHelpView::kPages> kTabs{"ShzHelp_btn1", "ShzHelp_btn2", "ShzHelp_btn3"};
constexpr const char* kLabel = "Text_22";
constexpr const char* kMoveKey = "ShzHelp_showPage";

}  // namespace

HC_VIEW(HCShzHelpView, ViewBase, "app.modules", "help.HCShzHelpView", .RESOURCE_FILENAME = "ShzHelpView",
        .RESOURCE_PREFIX = "ShzHelp_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"ShzHelp_btn3", "ShzHelp_btn2", "ShzHelp_btn1"});

std::weak_ptr<engine::ui::WebView> HCShzHelpView::WebView;

std::string HCShzHelpView::pagePath(int page) {
    if (page < 1 || page > kPages) return "";
    return "help/cuilan/shuihu-help0" + std::to_string(page) + ".html";
}

void HCShzHelpView::changeText(engine::ui::Text& label, bool notSelected) {
    // The flag is inverted: true means the unselected look. Text and outline share one colour
    // there, so the outline only thickens the letters.
    if (notSelected) {
        label.setTextColor({148, 41, 0, 255});
        label.enableOutline({148, 41, 0, 255}, 2);
    } else {
        label.setTextColor({255, 255, 255, 255});
        label.enableOutline({230, 93, 42, 255}, 2);
    }
}

void HCShzHelpView::onShow() {
    ViewBase::onShow();
    if (auto first = std::dynamic_pointer_cast<engine::ui::Button>(field(kTabs[0]))) first->setEnabled(false);
    openHelpWebView(*this, {kPageSize, kParked, kShown, kMoveDelay}, pagePath(1), kMoveKey, WebView);
}

void HCShzHelpView::touchUp(const engine::NodePtr& button) {
    if (!button) return;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (button->name() != kTabs[i]) continue;
        // Each tab first goes back to the unselected look, the pressed one included, and the block
        // after this loop then marks the pressed one. In the opposite order the loop would undo
        // the selection.
        for (const char* name : kTabs) {
            auto tab = std::dynamic_pointer_cast<engine::ui::Button>(field(name));
            if (!tab) continue;
            tab->setEnabled(true);
            if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(tab->getChildByName(kLabel)))
                changeText(*label, true);
        }
        if (auto tab = std::dynamic_pointer_cast<engine::ui::Button>(button)) {
            tab->setEnabled(false);
            // The label is looked up as a child of the tab; a tab without one still changes its
            // enabled state.
            if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(tab->getChildByName(kLabel)))
                changeText(*label, false);
        }
        // "ShzHelp_btn3" is at index 2, so it loads page 3, help/cuilan/shuihu-help03.html.
        loadHelpView(static_cast<int>(i) + 1);
    }
}

void HCShzHelpView::loadHelpView(int page) {
    const std::string path = pagePath(page);
    if (path.empty()) return;
    if (auto web = WebView.lock()) web->loadFile(path);
}
