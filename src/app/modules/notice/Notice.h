#pragma once
// The notice popup over the login scene: a 918 × 550 frame that shows the operator's notice page in a
// web view added 1.5 s after it opens (never on Windows, which shows the empty frame). A touch on the
// mask outside the frame closes it; a popup closed sooner gets no web view.
#include <memory>
#include <string>

#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class WebView;
}

class Notice : public ViewBase {
public:
    static constexpr const char* kNoticePath = "/index.php/Api/Notice/";
    static constexpr double kDelaySeconds = 1.5;
    static constexpr const char* kTimerKey = "showNotice";
    static constexpr const char* kWebViewNode = "notice_webview_node";

    static const ViewClass& viewClass();

    void onCreate() override;
    void showNoticeWithUrl();

    // The notice page's address: the web API's base address and the notice path.
    static std::string noticeUrl();
    // The web view, once it has been added.
    std::shared_ptr<engine::ui::WebView> webView() const { return webView_.lock(); }

private:
    void addWebView();
    // Still on its scene's popup stack (a closing popup shrinks for a moment before it leaves).
    bool isOpen() const;

    std::weak_ptr<engine::ui::WebView> webView_;
};
