#include "app/modules/login/HCLoginView.h"

#include "app/HCGlobals.h"
#include "packages/mvc/MvcRegistry.h"

const ViewClass& HCLoginView::viewClass() {
    static const ViewClass cls = ViewClass::declare<HCLoginView, ViewBase>(
        "HCLoginView", {.RESOURCE_FILENAME = "Login", .RESOURCE_PREFIX = "Login_"});
    return cls;
}

void HCLoginView::onCreate() {
    ViewBase::onCreate();
    HC().HCLoginView = std::static_pointer_cast<ViewBase>(shared_from_this());
}

HC_REGISTER_VIEW("app.modules.login.HCLoginView", HCLoginView);
