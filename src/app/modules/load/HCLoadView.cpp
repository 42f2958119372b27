/*
 * Asks the UI manager for the login scene on show; the name comes from the login view's own class
 * record.
 */
#include "app/modules/load/HCLoadView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/login/HCLoginView.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCLoadView, ViewBase, "app.modules", "load.HCLoadView", .RESOURCE_FILENAME = "Load",
        .RESOURCE_PREFIX = "Load_");

void HCLoadView::onShow() {
    services().HCUIManager().showScene(HCLoginView::viewClass().viewName(), SceneTransition::Fade, kFadeSeconds);
}
