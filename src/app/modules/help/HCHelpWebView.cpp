/*
 * Builds a help popup's web view at its parked position and leaves a one-shot timer to move it
 * into sight.
 */
#include "app/modules/help/HCHelpWebView.h"

#include "engine/ui/WebView.h"
#include "packages/mvc/ViewBase.h"

void openHelpWebView(ViewBase& popup, const HCHelpWebPlace& place, const std::string& firstPage,
                     const std::string& moveKey, std::weak_ptr<engine::ui::WebView>& current,
                     const engine::NodePtr& holder) {
    const auto root = holder ? holder : popup.getResourceNode();
    // Only a view under the same root is removed; one that hangs elsewhere is left there, and
    // `current` simply moves on to the new view.
    if (auto old = current.lock(); old && old->parent() == root) old->removeFromParent();
    auto web = engine::ui::WebView::create();
    web->setAnchorPoint({0.5f, 0.5f});
    web->setContentSize(place.size);
    web->setPosition(place.parked);
    web->loadFile(firstPage);
    web->setScalesPageToFit(place.scalesPageToFit);
    if (root) root->addChild(web, 1);
    current = web;
    // The timer holds the view weakly, so it neither prolongs its life nor moves one already
    // destroyed.
    std::weak_ptr<engine::ui::WebView> weak = web;
    popup.scheduleOnce(
        [weak, shown = place.shown](double) {
            if (auto view = weak.lock()) view->setPosition(shown);
        },
        place.moveDelay, moveKey);
}
