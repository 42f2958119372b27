/*
 * Repaints the box from three sides: a tap arrives as an event through the listener the factory
 * adds, a view's choice through setStatus, and entering the scene repaints from the current
 * selection. All three end in showLook. A box built without the factory has no such listener, so
 * its taps do not reach showLook.
 */
#include "app/widgets/MCheckBox.h"

#include "layout/WidgetRegistry.h"

using engine::ui::CheckBoxEvent;

MCheckBoxPtr MCheckBox::CreateCustomNode() {
    auto box = std::make_shared<MCheckBox>();
    std::weak_ptr<MCheckBox> self = box;
    box->addEventListener([self](const engine::ui::CheckBoxPtr&, CheckBoxEvent event) {
        if (auto checkBox = self.lock()) checkBox->showLook(event);
    });
    return box;
}

MCheckBox::MCheckBox() {
    setTouchEnabled(true);
    // background, selected background, cross, disabled background, disabled cross
    loadTextures(kBackground, kBackground, kBackground, kOnCross, kOffCross);
}

void MCheckBox::setStatus(bool on) {
    setSelected(on);
    showLook(on ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
}

void MCheckBox::onEnter() {
    engine::ui::CheckBox::onEnter();
    // Loaded before showLook, so that the look is applied to the images now in place.
    loadTextures(kBackground, kBackground, kOnCross, kBackground, kOffCross);
    showLook(isSelected() ? CheckBoxEvent::Selected : CheckBoxEvent::Unselected);
}

void MCheckBox::showLook(CheckBoxEvent event) {
    if (event == CheckBoxEvent::Selected) {
        setBright(true);
        setHighlighted(true);
        return;
    }
    // The dimmed look shows the disabled cross only for a box that is selected as it dims.
    setSelected(true);
    setBright(false);
    setHighlighted(true);
    // Ends the selection made for painting, so isSelected() reports off again.
    setSelected(false);
}

HC_REGISTER_WIDGET("Widgets.MCheckBox",
                   [](const nlohmann::json&) -> engine::NodePtr { return MCheckBox::CreateCustomNode(); });
