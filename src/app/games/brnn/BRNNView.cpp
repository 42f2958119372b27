#include "app/games/brnn/BRNNView.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/conf/Language.h"
#include "app/manager/HCUIManager.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(BRNNView, HCStandInTable, "app.games", "brnn.BRNNView", .BACK_VIEW = "hall.HCHallView",
        .keyHandler = viewMethod(&BRNNView::keyHandler));

void BRNNView::keyHandler() {
    PromptInfo info;
    info.title = services().Language().text("exitGameTitle");
    info.content = services().Language().text("exitGame");
    info.doneFun = [](const std::any&) {
        HCGameModel::sendLogoutMsg();
        services().HCUIManager().showScene("hall.HCHallView");
    };
    services().HCPromptCtrl().showTipAlert(info);
}

HC_REGISTER_MODEL("app.games.brnn.BRNNModel", BRNNModel);
