#include "app/games/dz/DZGameView.h"

#include "packages/mvc/MvcRegistry.h"

HC_VIEW(DZGameView, HCStandInTable, "app.games", "dz.DZGameView", .BACK_VIEW = "roomlist.HCRoomListView");

HC_REGISTER_MODEL("app.games.dz.DZGameModel", DZGameModel);
