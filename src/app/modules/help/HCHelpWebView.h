#pragma once
// The web view of a help popup: made off screen on the first tab's page, replacing one an earlier opening
// of the same popup left, and moved into the page area after a delay by the popup's own one-shot timer, so
// a popup closed sooner moves nothing. It hangs on the popup's root, or on a holder node of its layout.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

class ViewBase;
namespace engine::ui {
class WebView;
}

struct HCHelpWebPlace {
    engine::Size size;
    engine::Vec2 parked;
    engine::Vec2 shown;
    float moveDelay = 0.5f;
    bool scalesPageToFit = true;
};

// Opens the popup's web view on `firstPage` under `holder` (the popup's root when null) and keeps it in
// `current`.
void openHelpWebView(ViewBase& popup, const HCHelpWebPlace& place, const std::string& firstPage,
                     const std::string& moveKey, std::weak_ptr<engine::ui::WebView>& current,
                     const engine::NodePtr& holder = nullptr);
