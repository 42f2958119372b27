#include "app/games/dz/DZGameView.h"

#include "packages/mvc/MvcRegistry.h"

const ViewClass& DZGameView::viewClass() {
    static const ViewClass cls = ViewClass::declare<DZGameView, HCStandInTable>(
        "DZGameView", {.BACK_VIEW = "roomlist.HCRoomListView"});
    return cls;
}

HC_REGISTER_VIEW("app.games.dz.DZGameView", DZGameView);
HC_REGISTER_MODEL("app.games.dz.DZGameModel", DZGameModel);
