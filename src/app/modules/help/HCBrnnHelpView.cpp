/*
 * Makes one web view when the popup is created and swaps its page on each tab press. onCreate
 * builds the view through initView and records it in a static weak pointer; touchUp turns the
 * pressed button's name into a page number, and loadHelpView loads that page into the same view. A
 * disabled button marks the selected tab, so the enabled flags are the only record of the choice.
 */
#include "app/modules/help/HCBrnnHelpView.h"

#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "packages/mvc/MvcRegistry.h"

namespace {

const std::array<const char*, 3> kTabs{"BrnnHelp_btn1", "BrnnHelp_btn2", "BrnnHelp_btn3"};

}  // namespace

HC_VIEW(HCBrnnHelpView, ViewBase, "app.modules", "help.HCBrnnHelpView", .RESOURCE_FILENAME = "BrnnHelpView",
        .RESOURCE_PREFIX = "BrnnHelp_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"BrnnHelp_btn1", "BrnnHelp_btn2", "BrnnHelp_btn3"});

std::weak_ptr<engine::ui::WebView> HCBrnnHelpView::WebView;

std::string HCBrnnHelpView::pagePath(int page) {
    return "help/cuilan/niu-help0" + std::to_string(page) + ".html";
}

void HCBrnnHelpView::onCreate() {
    ViewBase::onCreate();
    initView();
}

void HCBrnnHelpView::initView() {
    if (auto first = std::dynamic_pointer_cast<engine::ui::Button>(field(kTabs[0]))) first->setEnabled(false);
    auto web = engine::ui::WebView::create();
    web->setAnchorPoint({0.5f, 0.5f});
    web->setContentSize({720, 370});
    web->setPosition(568, 245);
    web->loadFile(pagePath(1));
    web->setScalesPageToFit(true);
    if (auto root = getResourceNode()) root->addChild(web, 1);
    // Weak, so this pointer does not keep the view alive: once the view is destroyed, lock() gives
    // null and loadHelpView loads nothing.
    WebView = web;
}

void HCBrnnHelpView::touchUp(const engine::NodePtr& button) {
    if (!button) return;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (auto tab = std::dynamic_pointer_cast<engine::ui::Button>(field(kTabs[i]))) tab->setEnabled(true);
    }
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (button->name() != kTabs[i]) continue;
        if (auto tab = std::dynamic_pointer_cast<engine::ui::Button>(button)) tab->setEnabled(false);
        // Index 0 to 2 becomes page 1 to 3: "BrnnHelp_btn2" is at index 1 and loads
        // help/cuilan/niu-help02.html.
        loadHelpView(static_cast<int>(i) + 1);
    }
}

void HCBrnnHelpView::loadHelpView(int page) {
    // The packaged page through the file search, whatever the platform.
    if (auto web = WebView.lock()) web->loadFile(pagePath(page));
}
