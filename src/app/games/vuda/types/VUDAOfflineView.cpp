/*
 * Registers the offline table's view with the online table's layout resource and prefix.
 */
#include "app/games/vuda/types/VUDAOfflineView.h"

#include "packages/mvc/MvcRegistry.h"

HC_VIEW(VUDAOfflineView, VUDAView, "app.games", "vuda.types.VUDAOfflineView", .RESOURCE_FILENAME = "VUDA",
        .RESOURCE_PREFIX = "VUDA_");
