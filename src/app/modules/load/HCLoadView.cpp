#include "app/modules/load/HCLoadView.h"

#include "app/HCGlobals.h"
#include "app/manager/HCUIManager.h"
#include "packages/mvc/MvcRegistry.h"

const ViewClass& HCLoadView::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCLoadView, ViewBase>(
        "HCLoadView", {.RESOURCE_FILENAME = "Load", .RESOURCE_PREFIX = "Load_"});
    return cls;
}

void HCLoadView::onShow() {
    if (HC().HCUIManager)
        HC().HCUIManager->showScene("login.HCLoginView", SceneTransition::Fade, kFadeSeconds);
}

HC_REGISTER_VIEW("app.modules.load.HCLoadView", HCLoadView);
