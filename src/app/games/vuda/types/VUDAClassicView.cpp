#include "app/games/vuda/types/VUDAClassicView.h"

#include "packages/mvc/MvcRegistry.h"

const ViewClass& VUDAClassicView::viewClass() {
    static const ViewClass cls = ViewClass::declare<VUDAClassicView, HCStandInTable>(
        "VUDAClassicView", {.BACK_VIEW = "roomlist.HCRoomListView"});
    return cls;
}

HC_REGISTER_VIEW("app.games.vuda.types.VUDAClassicView", VUDAClassicView);
HC_REGISTER_MODEL("app.games.vuda.types.VUDAClassicModel", VUDAClassicModel);
