#include "app/games/dz/DZGameView.h"

#include "app/modules/roomlist/HCRoomListView.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(DZGameView, HCStandInTable, "app.games", "dz.DZGameView", .BACK_VIEW = HCRoomListView::viewClass().viewName());
