#include "app/games/brnn/BRNNView.h"

#include "app/HCGlobals.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "packages/mvc/MvcRegistry.h"

const ViewClass& BRNNView::viewClass() {
    static const ViewClass cls = ViewClass::declare<BRNNView, HCStandInTable>(
        "BRNNView", {.BACK_VIEW = "hall.HCHallView", .keyHandler = viewMethod(&BRNNView::keyHandler)});
    return cls;
}

void BRNNView::keyHandler() {
    HCGlobals& g = HC();
    if (!g.Language || !g.HCPromptCtrl) return;
    PromptInfo info;
    info.title = g.Language->text("exitGameTitle");
    info.content = g.Language->text("exitGame");
    info.doneFun = [](const std::any&) {
        HCGameModel::sendLogoutMsg();
        if (HC().HCUIManager) HC().HCUIManager->showScene("hall.HCHallView");
    };
    g.HCPromptCtrl->showTipAlert(info);
}

HC_REGISTER_VIEW("app.games.brnn.BRNNView", BRNNView);
HC_REGISTER_MODEL("app.games.brnn.BRNNModel", BRNNModel);
