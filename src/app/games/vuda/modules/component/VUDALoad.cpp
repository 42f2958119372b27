#include "app/games/vuda/modules/component/VUDALoad.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/games/vuda/types/VUDAClassicView.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsEffect.h"

void VUDALoad::startVUDA() {
    services().HCUtilsEffect().waitLoad();
    services().HCUtilsCoroutine().waitByKey(kLoadKey, kLoadSeconds, [](const std::any&) {
        services().HCUIManager().showScene(VUDAClassicView::viewClass().viewName(), SceneTransition::None, std::nullopt, true);
        services().HCUtilsEffect().waitClose();
    });
}
