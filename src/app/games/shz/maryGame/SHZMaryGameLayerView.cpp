#include "app/games/shz/maryGame/SHZMaryGameLayerView.h"

#include "app/HCServices.h"
#include "app/games/shz/other/SHZGameNumber.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsAide.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZMaryGameLayerView, HCStandInTable, "app.games", "shz.maryGame.SHZMaryGameLayerView",
        .BACK_VIEW = "shz.mainGame.SHZMainGameLayerView", .keyHandler = viewMethod(&SHZMaryGameLayerView::backToMain));

void SHZMaryGameLayerView::onCreate() {
    HCStandInTable::onCreate();
    const SHZGameNumber& number = SHZGameNumber::instance();
    if (auto status = std::dynamic_pointer_cast<engine::ui::Text>(field(kStatus)))
        status->setString("剩余 " + std::to_string(number._maryNum) + " 次  赢分 " +
                          HCUtilsAide::formatNumberSign(number._winScore));
}

void SHZMaryGameLayerView::backToMain() {
    SHZGameNumber::instance()._maryNum = 0;
    services().HCUIManager().showScene("shz.mainGame.SHZMainGameLayerView");
}
