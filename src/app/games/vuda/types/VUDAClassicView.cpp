#include "app/games/vuda/types/VUDAClassicView.h"

#include "app/modules/roomlist/HCRoomListView.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(VUDAClassicView, HCStandInTable, "app.games", "vuda.types.VUDAClassicView",
        .BACK_VIEW = HCRoomListView::viewClass().viewName());

HC_REGISTER_MODEL("app.games.vuda.types.VUDAClassicModel", VUDAClassicModel);
