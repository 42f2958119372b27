/*
 * Draws a panel's background, solid colour first and picture over it, and wraps the visit of the
 * whole panel in a clip rectangle when clipping is on.
 */
#include "engine/ui/Layout.h"

namespace engine::ui {

LayoutPtr Layout::create() {
    return std::make_shared<Layout>();
}

Layout::Layout() = default;

void Layout::setBackGroundImage(const std::string& name) {
    image_.load(name);
    image_.setScale9(scale9_, insets_);
    image_.place(contentSize());
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
    scale9_ = on;
    image_.setScale9(on, insets_);
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    insets_ = insets;
    image_.setScale9(scale9_, insets_);
}

void Layout::sizeChanged() {
    image_.place(contentSize());
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawContext& inherited) {
    // A hidden or unclipped panel leaves before anything is pushed, which keeps pushes and pops
    // paired.
    if (!clipping_ || !isVisible()) return Widget::visit(renderer, parentWorld, inherited);
    const AffineTransform world = parentWorld * nodeToParentTransform();
    // The clip must be in place before the base visit starts drawing, so the world transform is
    // worked out here just for it. The base still receives parentWorld; passing world would apply
    // the panel's own transform twice.
    renderer.pushClipRect(world.applyRect(Rect(Vec2{}, contentSize())));
    Widget::visit(renderer, parentWorld, inherited);
    renderer.popClipRect();
}

void Layout::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    const Size s = contentSize();
    if (colorType_ == BackGroundColorType::Solid && s.width > 0 && s.height > 0) {
        TexturedQuad quad;
        // Each corner is transformed separately, so the colour follows a rotated panel.
        quad.corners = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                        world.apply({0, s.height})};
        const Color3B c{static_cast<std::uint8_t>(bgColor_.r * context.color.r / 255),
                        static_cast<std::uint8_t>(bgColor_.g * context.color.g / 255),
                        static_cast<std::uint8_t>(bgColor_.b * context.color.b / 255)};
        // The two opacities multiply: 128 under an inherited 128 gives 64.
        quad.color = Color4B(c, static_cast<std::uint8_t>(bgOpacity_ * context.opacity / 255));
        renderer.drawQuad(quad);
    }
    image_.draw(renderer, world, context);
}

}  // namespace engine::ui
