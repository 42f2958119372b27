/*
 * Puts a stretchable picture behind a text field. The constructor creates the picture, the factory
 * attaches it at order -1, and onEnter() frees it from the field's tint and fits it to the field's
 * size.
 */
#include "app/widgets/MTxtInput.h"

#include <algorithm>

#include "layout/WidgetRegistry.h"

MTxtInputPtr MTxtInput::CreateCustomNode() {
    auto field = std::make_shared<MTxtInput>();
    field->addChild(field->background_, -1, kBackgroundName);
    return field;
}

MTxtInput::MTxtInput() : background_(engine::ui::ImageView::create(kBackgroundImage)) {
    setPlaceHolder(kPlaceholder);
    setFontSize(kFontSize);
    background_->setScale9Enabled(true);
    background_->setCapInsets(kBackgroundInsets);
}

void MTxtInput::setBGround(int shown) {
    background_->setVisible(shown != 0);
}

void MTxtInput::setBGround(const std::string& image) {
    background_->loadTexture(image);
    background_->setVisible(true);
}

void MTxtInput::onEnter() {
    engine::ui::TextField::onEnter();
    // The field keeps its colour; the background stops inheriting it.
    const engine::Color3B own = color();
    // White reaches the picture while the cascade is still on; only then is the cascade cut and
    // the field's colour restored. Cutting it first would leave the picture with its old tint.
    setColor(engine::Color3B::white());
    setCascadeColorEnabled(false);
    setColor(own);

    const engine::Size size = contentSize();
    // The margin is added after the minimum and to the width only: a 20 x 20 field gets 50 x 35, a
    // 200 x 40 field gets 220 x 40.
    background_->setContentSize(
        {std::max(size.width, kMinWidth) + 2 * kSideMargin, std::max(size.height, kMinHeight)});
    background_->setPosition(size.width / 2, size.height / 2);
}

HC_REGISTER_WIDGET("Widgets.MTxtInput",
                   [](const nlohmann::json&) -> engine::NodePtr { return MTxtInput::CreateCustomNode(); });
