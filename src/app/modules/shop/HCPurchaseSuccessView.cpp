/*
 * Writes the credited amount into a text node of the popup's layout, and does nothing when that
 * node is absent or not a text.
 */
#include "app/modules/shop/HCPurchaseSuccessView.h"

#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCPurchaseSuccessView, ViewBase, "app.modules", "shop.HCPurchaseSuccessView",
        .RESOURCE_FILENAME = "Purchase", .RESOURCE_PREFIX = "Purchase_");

void HCPurchaseSuccessView::setScore(const std::string& score) {
    if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(field("Purchase_ScoreText")))
        text->setString(score);
}
