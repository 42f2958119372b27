/*
 * Shows one picture as a widget by handing it the size, nine-slice settings and flip flags as they
 * change.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageViewPtr ImageView::create(const std::string& texture) {
    auto image = std::make_shared<ImageView>();
    if (!texture.empty()) image->loadTexture(texture);
    return image;
}

ImageView::ImageView() {
    setAnchorPoint({0.5f, 0.5f});
}

void ImageView::loadTexture(const std::string& name) {
    picture_.load(name);
    picture_.setScale9(scale9_, insets_);
    // The size is adapted before the picture is placed: a 64 by 32 picture then fills a 64 by 32
    // widget, while a widget with a size of its own stretches it.
    if (isIgnoreContentAdaptWithSize()) adaptSize(picture_.naturalSize());
    picture_.place(contentSize());
}

void ImageView::setScale9Enabled(bool on) {
    scale9_ = on;
    picture_.setScale9(on, insets_);
}

void ImageView::setCapInsets(const Rect& insets) {
    insets_ = insets;
    picture_.setScale9(scale9_, insets_);
}

void ImageView::setFlippedX(bool flipped) {
    // The base goes first because the flags read back below are the ones it stores.
    Widget::setFlippedX(flipped);
    picture_.setFlipped(isFlippedX(), isFlippedY());
}

void ImageView::setFlippedY(bool flipped) {
    Widget::setFlippedY(flipped);
    picture_.setFlipped(isFlippedX(), isFlippedY());
}

void ImageView::sizeChanged() {
    picture_.place(contentSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    picture_.draw(renderer, world, context);
}

}  // namespace engine::ui
