/*
 * Registers the online table's view, with its layout resource and prefix, and its model.
 */
#include "app/games/vuda/types/VUDAClassicView.h"

#include "packages/mvc/MvcRegistry.h"

HC_VIEW(VUDAClassicView, VUDAView, "app.games", "vuda.types.VUDAClassicView", .RESOURCE_FILENAME = "VUDA",
        .RESOURCE_PREFIX = "VUDA_");

HC_REGISTER_MODEL("app.games.vuda.types.VUDAClassicModel", VUDAClassicModel);
