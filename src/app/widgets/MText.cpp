/*
 * Sets a default size and string in the constructor, so a text made through the registry starts
 * out visible.
 */
#include "app/widgets/MText.h"

#include "layout/WidgetRegistry.h"

MTextPtr MText::CreateCustomNode() {
    return std::make_shared<MText>();
}

MText::MText() {
    setFontSize(kDefaultSize);
    setString(kDefaultText);
}

HC_REGISTER_WIDGET("Widgets.MText",
                   [](const nlohmann::json&) -> engine::NodePtr { return MText::CreateCustomNode(); });
