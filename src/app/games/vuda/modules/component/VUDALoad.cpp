/*
 * Raises the wait spinner, then a second later shows the chosen table scene and closes the
 * spinner; both entries go through start and share its one timer key.
 */
#include "app/games/vuda/modules/component/VUDALoad.h"

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/games/vuda/types/VUDAClassicView.h"
#include "app/games/vuda/types/VUDAOfflineView.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsEffect.h"

void VUDALoad::startVUDA() {
    start(VUDAClassicView::viewClass().viewName());
}

void VUDALoad::startOfflineVUDA() {
    start(VUDAOfflineView::viewClass().viewName());
}

void VUDALoad::start(const std::string& viewName) {
    services().HCUtilsEffect().waitLoad();
    // viewName is captured by value because the caller's string is gone by then.
    services().HCUtilsCoroutine().waitByKey(kLoadKey, kLoadSeconds, [viewName](const std::any&) {
        services().HCUIManager().showScene(viewName, SceneTransition::None, std::nullopt, true);
        services().HCUtilsEffect().waitClose();
    });
}
