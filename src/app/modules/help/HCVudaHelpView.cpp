/*
 * Opens a single help page each time the popup shows, leaving the work on the web view to
 * openHelpWebView.
 */
#include "app/modules/help/HCVudaHelpView.h"

#include "app/modules/help/HCHelpWebView.h"
#include "engine/ui/WebView.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCVudaHelpView, ViewBase, "app.modules", "help.HCVudaHelpView", .RESOURCE_FILENAME = "VudaHelpView",
        .RESOURCE_PREFIX = "VudaHelp_");

std::weak_ptr<engine::ui::WebView> HCVudaHelpView::webView;

void HCVudaHelpView::onShow() {
    ViewBase::onShow();
    // If field() gives null for the holder, the view goes under the popup's root instead, and both
    // positions then count from there.
    openHelpWebView(*this,
                    {.size = kPageSize,
                     .parked = kParked,
                     .shown = kShown,
                     .moveDelay = kMoveDelay,
                     .scalesPageToFit = false},
                    kPage, "VudaHelp_showPage", webView, field("VudaHelp_node"));
}
