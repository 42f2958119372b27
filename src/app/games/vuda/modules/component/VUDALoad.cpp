#include "app/games/vuda/modules/component/VUDALoad.h"

#include <stdexcept>

#include "app/HCGlobals.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsEffect.h"

void VUDALoad::startVUDA() {
    HCGlobals& g = HC();
    if (!g.HCUtilsEffect || !g.HCUtilsCoroutine || !g.HCUIManager)
        throw std::runtime_error("VUDALoad: the client is not started");
    g.HCUtilsEffect->waitLoad();
    g.HCUtilsCoroutine->waitByKey(kLoadKey, kLoadSeconds, [](const std::any&) {
        HCGlobals& now = HC();
        if (now.HCUIManager)
            now.HCUIManager->showScene(kTableView, SceneTransition::None, std::nullopt, true);
        if (now.HCUtilsEffect) now.HCUtilsEffect->waitClose();
    });
}
