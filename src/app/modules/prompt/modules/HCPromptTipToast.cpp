/*
 * Shows a line of text at a given position for a given time, then runs an optional callback and
 * closes. showWithInfo merges the record and starts the delay on the resource node; onViewDone
 * ends it. Each toast carries its own timer, so several can be up at once.
 */
#include "app/modules/prompt/modules/HCPromptTipToast.h"

#include "app/core/HCProtectedCall.h"
#include "app/modules/prompt/HCPromptCtrl.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(HCPromptTipToast, ViewBase, "app.modules", "prompt.modules.HCPromptTipToast",
        .RESOURCE_FILENAME = "Prompt_TipToast", .RESOURCE_PREFIX = "Prompt_TipToast_");

PromptInfo HCPromptTipToast::defaults() {
    PromptInfo d;
    d.content = "---";
    d.time = 3;
    // A caller who sets a position replaces both coordinates: the point is merged as a whole.
    d.position = PromptPoint{568, 100};
    return d;
}

void HCPromptTipToast::onCreate() {
    HCPromptOverlayView::onCreate();
    setLocalZOrder(HCPromptCtrl::kOverlayZ);
    nodeContent = nodeField<engine::Node>("Prompt_TipToast_Node");
    textContent = nodeField<engine::ui::Text>("Prompt_TipToast_Text_Content");
}

void HCPromptTipToast::showWithInfo(const PromptInfo& given) {
    info = given.mergedOver(defaults());
    const PromptPoint at = info.position.value_or(PromptPoint{});
    nodeContent->setPosition(at.x, at.y);
    textContent->setString(info.content.value_or(""));

    // Captured weakly, so a toast removed early with its scene is not reached by the delayed call.
    std::weak_ptr<HCPromptTipToast> self = std::static_pointer_cast<HCPromptTipToast>(shared_from_this());
    getResourceNode()->runAction(engine::Sequence::create(engine::DelayTime::create(info.time.value_or(0)),
                                                          engine::CallFunc::create([self] {
                                                              if (auto toast = self.lock())
                                                                  toast->onViewDone();
                                                          })));
}

void HCPromptTipToast::onViewDone() {
    // Copied so that the callback stays valid while it runs, even if it changes info.
    const PromptInfo asked = info;
    // The toast goes whatever its callback does.
    if (asked.doneFun) HCProtectedCall([&] { asked.doneFun(asked.doneFunParam); });
    _doClose();
}
