/*
 * Keeps a sprite outside the node tree together with its own copy of the size, origin, flips and
 * nine-slice settings. Each load of a named picture makes a new sprite and hands those settings to
 * it, so they can be set before or after loading. With no sprite, drawing does nothing and the
 * natural size is zero.
 */
#include "engine/ui/Picture.h"

namespace engine::ui {

void Picture::load(const std::string& name) {
    name_ = name;
    if (name.empty()) {
        sprite_.reset();
        return;
    }
    sprite_ = Sprite::create();
    sprite_->setFlippedX(flipX_);
    sprite_->setFlippedY(flipY_);
    if (size_.width > 0 && size_.height > 0) sprite_->setContentSize(size_);  // a stand-in drawn at our size
    sprite_->setTexture(name);
    if (scale9_) sprite_->setCapInsets(insets_);
    sprite_->setScale9Enabled(scale9_);
}

Size Picture::naturalSize() const {
    if (!sprite_) return {};
    const SpriteFramePtr frame = sprite_->spriteFrame();
    if (!frame) return {};
    // The frame's original size wins over its rect; the rect serves when either original side is
    // zero.
    if (frame->originalSize.width > 0 && frame->originalSize.height > 0) return frame->originalSize;
    return frame->rect.size;
}

void Picture::setScale9(bool on, const Rect& insets) {
    scale9_ = on;
    insets_ = insets;
    if (!sprite_) return;
    if (on) sprite_->setCapInsets(insets);
    sprite_->setScale9Enabled(on);
}

void Picture::place(Size size, Vec2 origin) {
    size_ = size;
    origin_ = origin;
    // Compared with the sprite's size, not the old size_, because a newly loaded sprite can differ
    // from it while the requested size is unchanged.
    if (sprite_ && sprite_->contentSize() != size) sprite_->setContentSize(size);
}

void Picture::setFlipped(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
    if (!sprite_) return;
    sprite_->setFlippedX(x);
    sprite_->setFlippedY(y);
}

void Picture::draw(Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context) const {
    if (!sprite_ || size_.width <= 0 || size_.height <= 0) return;
    sprite_->drawPicture(renderer, widgetWorld, Color4B(context.color, context.opacity), origin_);
}

void Picture::drawBetween(Renderer& renderer, const AffineTransform& widgetWorld, const DrawContext& context,
                          float fromX, float toX) const {
    // An empty span draws nothing, as for a bar at 0 percent, which asks for 0 to 0.
    if (toX <= fromX || !sprite_ || size_.width <= 0 || size_.height <= 0) return;
    sprite_->drawPicture(renderer, widgetWorld, Color4B(context.color, context.opacity), origin_, fromX, toX);
}

}  // namespace engine::ui
