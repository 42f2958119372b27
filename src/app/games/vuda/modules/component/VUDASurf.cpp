/*
 * Swaps the table's background by widening a clipping layer over it in timed steps. switchSceneBg
 * sets the target and starts the timer, _switchSceneBg advances the width, and finishSweep hands
 * the picture to the real background. The nodes are held weakly and checked at each use, so a
 * missing one only loses its part.
 */
#include "app/games/vuda/modules/component/VUDASurf.h"

#include <string>

#include "app/HCServices.h"
#include "app/utils/HCUtilsCoroutine.h"
#include "app/utils/HCUtilsView.h"
#include "engine/ui/ImageView.h"
#include "packages/mvc/ViewBase.h"

namespace {

engine::ui::ImageView* image(const std::weak_ptr<engine::Node>& node) {
    return dynamic_cast<engine::ui::ImageView*>(node.lock().get());
}

}  // namespace

VUDASurf::VUDASurf(const ViewBase& scene, int index)
    : background_(scene.getNodeByName("VUDA_Image_Background")),
      layer_(scene.getNodeByName("VUDA_Layer_Surf")),
      BgIndex(index) {
    if (auto layer = layer_.lock()) {
        surf_ = layer->getChildByName("Image_Surf");
        next_ = layer->getChildByName("Image_Bg");
    }
    if (auto* bg = image(background_)) updateBackground(*bg, BgIndex);
}

void VUDASurf::updateBackground(engine::ui::ImageView& image, int index) {
    HCUtilsView::loadHCTexture(image, "vuda_bg_" + std::to_string(index), ".jpg");
}

int VUDASurf::switchSceneBg() {
    // An earlier sweep still running ends first, as if its last step had come.
    if (sweeping_) finishSweep();
    BgIndex = (BgIndex + 1) % 3;
    surfUpdateProgress = 0;
    sweeping_ = true;
    if (auto layer = layer_.lock()) {
        layer->setContentSize({0, static_cast<float>(kScreenHeight)});
        layer->setVisible(true);
    }
    if (auto surf = surf_.lock()) surf->setPosition(0, 0);
    if (auto* next = image(next_)) updateBackground(*next, BgIndex);
    // Needs the object to be owned by a shared_ptr; otherwise this is empty and the steps do
    // nothing.
    std::weak_ptr<VUDASurf> weak = weak_from_this();
    services().HCUtilsCoroutine().waitByKey(
        kUpdateKey, kStepSeconds,
        [weak](const std::any&) {
            if (auto self = weak.lock()) self->_switchSceneBg();
        },
        {}, kSteps);
    // One second, the length of ten steps of 0.1 s.
    return 1;
}

void VUDASurf::_switchSceneBg() {
    if (!sweeping_) return;
    surfUpdateProgress += 0.1;
    const float width = static_cast<float>(surfUpdateProgress * kScreenWidth);
    if (auto layer = layer_.lock()) layer->setContentSize({width, static_cast<float>(kScreenHeight)});
    if (auto surf = surf_.lock()) surf->setPosition(width, 0);
    // Adding 0.1 ten times ends just under 1, so a test for 1 would fail. Nine steps give slightly
    // less than 0.9 and the tenth passes.
    if (surfUpdateProgress > 0.9) finishSweep();
}

void VUDASurf::finishSweep() {
    services().HCUtilsCoroutine().stopByKey(kUpdateKey);
    sweeping_ = false;
    if (auto* bg = image(background_)) updateBackground(*bg, BgIndex);
    if (auto layer = layer_.lock()) layer->setVisible(false);
}
