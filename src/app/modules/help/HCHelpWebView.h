#pragma once
// The web view of a help popup: made off screen on the first tab's page, replacing one an earlier opening
// of the same popup left, and moved into the page area after a delay by the popup's own one-shot timer, so
// a popup closed sooner moves nothing.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

class ViewBase;
namespace engine::ui {
class WebView;
}

struct HCHelpWebPlace {
    engine::Size size;
    engine::Vec2 parked;
    engine::Vec2 shown;
    float moveDelay = 0.5f;
};

// Opens the popup's web view on `firstPage` and keeps it in `current`.
void openHelpWebView(ViewBase& popup, const HCHelpWebPlace& place, const std::string& firstPage,
                     const std::string& moveKey, std::weak_ptr<engine::ui::WebView>& current);
