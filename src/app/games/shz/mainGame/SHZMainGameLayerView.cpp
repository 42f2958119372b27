#include "app/games/shz/mainGame/SHZMainGameLayerView.h"

#include "app/modules/roomlist/HCRoomListView.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZMainGameLayerView, HCStandInTable, "app.games", "shz.mainGame.SHZMainGameLayerView",
        .BACK_VIEW = HCRoomListView::viewClass().viewName());

HC_REGISTER_MODEL("app.games.shz.mainGame.SHZMainGameLayerModel", SHZMainGameLayerModel);
