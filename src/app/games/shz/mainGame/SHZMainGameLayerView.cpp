#include "app/games/shz/mainGame/SHZMainGameLayerView.h"

#include "packages/mvc/MvcRegistry.h"

HC_VIEW(SHZMainGameLayerView, HCStandInTable, "app.games", "shz.mainGame.SHZMainGameLayerView",
        .BACK_VIEW = "roomlist.HCRoomListView");

HC_REGISTER_MODEL("app.games.shz.mainGame.SHZMainGameLayerModel", SHZMainGameLayerModel);
