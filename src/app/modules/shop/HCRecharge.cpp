/*
 * Applies a recharge to the current scene and then to the session. The popup work runs first,
 * inside a protected call, so a failure there does not keep the coins from being added.
 */
#include "app/modules/shop/HCRecharge.h"

#include <string>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/HCSession.h"
#include "app/core/HCFields.h"
#include "app/core/HCProtectedCall.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/shop/HCPurchaseSuccessScore.h"
#include "app/modules/shop/HCPurchaseSuccessView.h"
#include "packages/mvc/ViewBase.h"

namespace HCRecharge {
std::int64_t paySuccess(const nlohmann::ordered_json& push) {
    const std::int64_t credited = HCFields::integer(push, "Score");
    if (const std::shared_ptr<ViewBase>& scene = services().HCUIManager().HCCurrentScene()) {
        HCProtectedCall([&] {
            scene->removeWithNode("shop.HCShopView");
            engine::NodePtr popup = scene->showWithNode(HCPurchaseSuccessView::viewClass().viewName());
            if (auto* success = dynamic_cast<HCPurchaseSuccessScore*>(popup.get()))
                success->setScore(std::to_string(credited));
        });
    }
    // The total is stored under a text key, which needs a JSON object; a session without one gets
    // an empty object here.
    if (!session().HCUserInfo.is_object()) session().HCUserInfo = nlohmann::ordered_json::object();
    // With 500 coins held and 120 credited, 620 is stored and returned.
    const std::int64_t total = HCFields::integer(session().HCUserInfo, "Score") + credited;
    session().HCUserInfo["Score"] = total;
    return total;
}

}  // namespace HCRecharge
