#include "app/modules/load/HCLoadView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCLoadView, ViewBase, "app.modules", "load.HCLoadView", .RESOURCE_FILENAME = "Load",
        .RESOURCE_PREFIX = "Load_");

void HCLoadView::onShow() {
    services().HCUIManager().showScene("login.HCLoginView", SceneTransition::Fade, kFadeSeconds);
}
