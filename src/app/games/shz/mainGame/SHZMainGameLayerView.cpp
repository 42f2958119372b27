#include "app/games/shz/mainGame/SHZMainGameLayerView.h"

#include "packages/mvc/MvcRegistry.h"

const ViewClass& SHZMainGameLayerView::viewClass() {
    static const ViewClass cls = ViewClass::declare<SHZMainGameLayerView, HCStandInTable>(
        "SHZMainGameLayerView", {.BACK_VIEW = "roomlist.HCRoomListView"});
    return cls;
}

HC_REGISTER_VIEW("app.games.shz.mainGame.SHZMainGameLayerView", SHZMainGameLayerView);
HC_REGISTER_MODEL("app.games.shz.mainGame.SHZMainGameLayerModel", SHZMainGameLayerModel);
