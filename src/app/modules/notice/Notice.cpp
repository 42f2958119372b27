/*
 * Fills the popup's layout node with a web page a moment after creation. onCreate schedules a
 * delayed call, and addWebView then checks that the popup is still on its scene's stack before it
 * builds the view. The node tree keeps the web view alive; this class holds it weakly.
 */
#include "app/modules/notice/Notice.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/modules/notice/HCWebApi.h"
#include "engine/base/Log.h"
#include "engine/ui/WebView.h"
#include "host/HostServices.h"
#include "packages/mvc/MvcRegistry.h"

namespace {
const engine::Size kWebViewSize{881, 426};
}  // namespace

HC_VIEW(Notice, ViewBase, "app.modules", "notice.Notice", .RESOURCE_FILENAME = "Notice",
        .RESOURCE_PREFIX = "notice_");

void Notice::onCreate() {
    ViewBase::onCreate();
    showNoticeWithUrl();
}

std::string Notice::noticeUrl() {
    return HCWebApi::url(kNoticePath);
}

void Notice::showNoticeWithUrl() {
    // The client leaves out web pages on Windows.
    if (services().HCHostBridge().platform() == "windows") return;
    std::weak_ptr<Notice> self = std::static_pointer_cast<Notice>(shared_from_this());
    // Bound to this popup: the call is dropped with it.
    scheduleOnce(
        [self](double) {
            if (auto view = self.lock()) view->addWebView();
        },
        kDelaySeconds, kTimerKey);
}

bool Notice::isOpen() const {
    // The stack belongs to the parent scene view, so a popup with no parent, or under another kind
    // of node, counts as closed.
    auto scene = std::dynamic_pointer_cast<ViewBase>(parent());
    if (!scene) return false;
    for (const PopupStackEntry& entry : scene->nodeArray) {
        if (entry.popup.lock().get() == this) return true;
    }
    return false;
}

void Notice::addWebView() {
    unschedule(kTimerKey);
    engine::NodePtr holder = field(kWebViewNode);
    // The last test keeps it to one web view: a repeated call does nothing while the first still
    // lives.
    if (!isOpen() || !holder || webView_.lock()) return;
    auto view = engine::ui::WebView::create();
    view->setName("webView");
    view->setContentSize(kWebViewSize);
    view->setAnchorPoint({0.5f, 0.5f});
    view->setPosition({0, 0});
    view->setScalesPageToFit(true);
    view->loadURL(noticeUrl());
    holder->addChild(view);
    webView_ = view;
    HC_LOG(Info) << "Notice: showing " << view->url();
}
