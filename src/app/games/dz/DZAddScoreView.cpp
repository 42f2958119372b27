/*
 * Lets the player choose a take-in amount with a slider and sends it, or the automatic setting, to
 * the server. onCreate finds the slider and notes its geometry, onShow fills in the table's
 * limits, and each slider move recomputes buyValue, which the submit button then sends. The limits
 * are asked of the current scene every time, so they follow the table while the dialog is open.
 */
#include "app/games/dz/DZAddScoreView.h"

#include <algorithm>

#include "app/HCServices.h"
#include "app/games/dz/DZAddScoreModel.h"
#include "app/games/dz/proto/TexasMsgDefine.h"
#include "app/manager/HCSocketManager.h"
#include "app/manager/HCUIManager.h"
#include "app/utils/HCUtilsAide.h"
#include "app/utils/HCUtilsSound.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "packages/mvc/MvcRegistry.h"

HC_VIEW(DZAddScoreView, ViewBase, "app.games", "dz.DZAddScoreView", .RESOURCE_FILENAME = "ADDSCORE",
        .RESOURCE_PREFIX = "ADDSCORE_",
        .RESOURCE_BINDING = std::vector<ResourceBinding>{"ADDSCORE_txtValue", "ADDSCORE_imgBG", "ADDSCORE_txtMin",
                                                         "ADDSCORE_txtMax", "ADDSCORE_txtAll",
                                                         "ADDSCORE_checkBoxBuy", "ADDSCORE_btnSubmit"});

namespace {

void setText(const engine::NodePtr& node, const std::string& text) {
    // A node that is missing or is not a text is passed over.
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

}  // namespace

void DZAddScoreView::onCreate() {
    ViewBase::onCreate();
    slider = std::dynamic_pointer_cast<engine::ui::Slider>(field("ADDSCORE_slider"));
    // Without a slider no listener is set and buyValue keeps its 0.
    if (!slider) return;
    sliderSize = slider->contentSize();
    // Half the width is taken off because the slider's position is treated as its centre.
    sliderPos = slider->position() - engine::Vec2(sliderSize.width / 2, 0);
    // The view holds the slider and the slider holds this listener, so a strong pointer here would
    // keep the view alive in a cycle.
    std::weak_ptr<DZAddScoreView> weak = std::static_pointer_cast<DZAddScoreView>(shared_from_this());
    slider->addEventListener([weak](const engine::ui::SliderPtr&, engine::ui::SliderEvent event) {
        if (event != engine::ui::SliderEvent::PercentChanged) return;
        if (auto self = weak.lock()) self->sliderEvent();
    });
}

DZTakeInLimits DZAddScoreView::limits() const {
    if (auto* table = dynamic_cast<DZTakeInTable*>(services().HCUIManager().HCCurrentScene().get()))
        return table->takeInLimits();
    // Over any other scene the limits are a default DZTakeInLimits.
    return {};
}

void DZAddScoreView::onShow() {
    ViewBase::onShow();
    const DZTakeInLimits now = limits();
    setText(field("ADDSCORE_txtMax"), HCUtilsAide::numberToKW(now.maxTake));
    setText(field("ADDSCORE_txtMin"), HCUtilsAide::numberToKW(now.minTake));
    setText(field("ADDSCORE_txtAll"), HCUtilsAide::numberToKW(now.assets));
    if (auto box = std::dynamic_pointer_cast<engine::ui::CheckBox>(field("ADDSCORE_checkBoxBuy")))
        box->setSelected(false);
}

void DZAddScoreView::sliderEvent() {
    if (!slider) return;
    services().HCUtilsSound().playSound(kSound);
    const std::int64_t p = std::clamp(slider->percent(), 0, 100);
    // With the left end at 100 and a width of 400, 25 % puts the bubble at x = 200.
    const float x = sliderPos.x + sliderSize.width * static_cast<float>(p) / 100;
    for (const char* name : {"ADDSCORE_txtValue", "ADDSCORE_imgBG"}) {
        if (auto node = field(name)) node->setPositionX(x);
    }
    const DZTakeInLimits now = limits();
    // At 100 % this is maxTake - minTake, at 0 % 1 - minTake, never below 0.
    // (Below 1 the rounding direction does not matter: the amount becomes 1 first.)
    std::int64_t v = std::max<std::int64_t>(now.maxTake * p / 100, 1) - now.minTake;
    // With a maxTake of 10000 and a minTake of 2000, 50 % gives 5000 - 2000 = 3000, while 10 %
    // gives 1000 - 2000 and is raised to 0.
    v = std::max<std::int64_t>(v, 0);
    buyValue = v;
    setText(field("ADDSCORE_txtValue"), HCUtilsAide::numberToKW(v));
}

void DZAddScoreView::touchUp(const engine::NodePtr& node) {
    if (!node) return;
    if (node->name() == "ADDSCORE_checkBoxBuy") {
        // The box turns itself over right after its release handlers have run.
        auto box = std::dynamic_pointer_cast<engine::ui::CheckBox>(node);
        const bool selected = box && !box->isSelected();
        services().HCSocketManager().sendMessage(TexasMsgDefine::BuyChipsSetting_150_4, {{"BuyMaxChips", selected}});
    } else if (node->name() == "ADDSCORE_btnSubmit") {
        services().HCSocketManager().sendMessage(TexasMsgDefine::BuyChipsToServer_150_5, {{"BuyChips", buyValue}});
    }
}
