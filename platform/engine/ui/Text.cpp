/*
 * Wraps a Label in a widget and keeps the widget's size in step with it. Setters pass their value
 * to the label, and those that can change its measure then call follow, which hands the new size
 * to adaptSize. Drawing goes straight to the label with the widget's own transform.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

TextPtr Text::create(const std::string& text, const std::string& font, float size) {
    auto widget = std::make_shared<Text>();
    widget->setFontName(font);
    widget->setFontSize(size);
    widget->setString(text);
    return widget;
}

Text::Text() : label_(Label::create("", "", 20)) {
    setAnchorPoint({0.5f, 0.5f});
    follow();
}

void Text::follow() {
    adaptSize(label_->contentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    follow();
}

void Text::setFontName(const std::string& font) {
    label_->setFontName(font);
    follow();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    follow();
}

void Text::setTextColor(Color4B color) {
    label_->setTextColor(color);
}

Color4B Text::textColor() const {
    const Rgba& c = label_->style().color;
    return {c.r, c.g, c.b, c.a};
}

void Text::setTextAreaSize(Size area) {
    label_->setDimensions(area.width, area.height);
    // One positive side is enough for an area: 200 x 0 still takes this branch, and the size comes
    // from what the label then measures.
    if (area.width > 0 || area.height > 0) {
        // The base version is named explicitly because this class's setContentSize calls back into
        // setTextAreaSize and would recurse without end.
        Widget::setContentSize(label_->contentSize());
    } else {
        ignoreContentAdaptWithSize(true);
        follow();
    }
}

void Text::setContentSize(Size size) {
    setTextAreaSize(size);
}

void Text::setTextHorizontalAlignment(TextHAlign align) {
    label_->setHorizontalAlignment(align);
}

void Text::setTextVerticalAlignment(TextVAlign align) {
    label_->setVerticalAlignment(align);
}

void Text::enableOutline(Color4B color, int width) {
    label_->enableOutline(color, width);
    follow();
}

void Text::enableShadow(Color4B color, Vec2 offset) {
    label_->enableShadow(color, offset);
}

void Text::disableEffects() {
    label_->disableOutline();
    label_->disableShadow();
    follow();
}

void Text::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    label_->draw(renderer, world, context);
}

}  // namespace engine::ui
