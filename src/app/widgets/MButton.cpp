/*
 * Colours the title while the button is pressed and holds the pressed look between selected() and
 * unselected(). Touches reach touchListener through a callback added once the enter transition has
 * finished, unless addEvented is already set. The style that gates the colouring is read at each
 * event, so it may change at run time; the registered factory takes its first value from the
 * layout.
 */
#include "app/widgets/MButton.h"

#include "layout/WidgetRegistry.h"

using engine::ui::TouchEventType;

MButtonPtr MButton::CreateCustomNode() {
    return std::make_shared<MButton>();
}

MButton::MButton() {
    setTitleFontSize(kDefaultTitleSize);
    setContentSize(kDefaultSize);
}

void MButton::selected() {
    if (colours()) setTitleColor(kPressedTitle);
    setHighlighted(true);
}

void MButton::unselected() {
    if (colours()) setTitleColor(kReleasedTitle);
    setHighlighted(false);
}

void MButton::touchListener(const engine::ui::WidgetPtr&, TouchEventType type) {
    if (!colours()) return;
    // A move changes nothing, so the pressed colour lasts until the touch ends or is canceled.
    if (type == TouchEventType::Began) {
        setTitleColor(kPressedTitle);
    } else if (type == TouchEventType::Ended || type == TouchEventType::Canceled) {
        setTitleColor(kReleasedTitle);
    }
}

void MButton::onEnterTransitionDidFinish() {
    engine::ui::Button::onEnterTransitionDidFinish();
    // After the layout: the client's title font wins over whatever the layout named.
    setTitleFontName(kTitleFont);
    if (addEvented) return;
    // Weak, so that the callback held by the button does not keep that button alive.
    std::weak_ptr<MButton> self = std::static_pointer_cast<MButton>(shared_from_this());
    addTouchEventListener([self](const engine::ui::WidgetPtr& sender, TouchEventType type) {
        if (auto button = self.lock()) button->touchListener(sender, type);
    });
}

// A layout may switch the title colours on: "custom": {"clickFontColorStyle": 1}.
HC_REGISTER_WIDGET("Widgets.MButton", [](const nlohmann::json& properties) -> engine::NodePtr {
    MButtonPtr button = MButton::CreateCustomNode();
    const auto custom = properties.find("custom");
    if (custom != properties.end() && custom->is_object()) {
        const auto style = custom->find("clickFontColorStyle");
        // A missing, fractional or text value keeps the default 0, which leaves the title colour
        // alone.
        if (style != custom->end() && style->is_number_integer())
            button->clickFontColorStyle = style->get<int>();
    }
    return button;
});
