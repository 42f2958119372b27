/*
 * Registers the view with the DDZ resources and, on construction, installs the offline screen over
 * the view's own parts.
 */
#include "app/games/ddz/types/DDZOfflineView.h"

#include "app/games/ddz/types/DDZOfflineScreen.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(DDZOfflineView, DDZView, "app.games", "ddz.types.DDZOfflineView", .RESOURCE_FILENAME = "DDZ",
        .RESOURCE_PREFIX = "DDZ_");

DDZOfflineView::DDZOfflineView() {
    showThrough(std::make_unique<DDZOfflineScreen>(*this, parts()));
}
