#pragma once
// The bull game's help popup, "help.HCBrnnHelpView", opened from the room list: three tabs (the rules,
// how to play, the hand types) over a web view that shows the packaged page of the chosen tab. Every
// page is found through the file search, on every platform; it opens on the first tab.
#include <memory>
#include <string>

#include "packages/mvc/ViewBase.h"

namespace engine::ui {
class WebView;
}

class HCBrnnHelpView : public ViewBase {
public:
    static const ViewClass& viewClass();

    // The packaged page of a tab (1-3).
    static std::string pagePath(int page);

    void onCreate() override;
    void initView();
    void touchUp(const engine::NodePtr& button) override;
    void loadHelpView(int page);

    // The web view of the last popup made.
    static std::weak_ptr<engine::ui::WebView> WebView;
};
