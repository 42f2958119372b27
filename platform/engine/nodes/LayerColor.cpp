/*
 * Draws the node as one quad filled with the displayed colour and opacity that the draw context
 * passes in. The create functions split the given colour, sending its alpha to the node's opacity,
 * so later opacity changes also affect the fill.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/base/DesignSize.h"

namespace engine {

LayerColorPtr LayerColor::create(Color4B color) {
    return create(color, kDesignWidth, kDesignHeight);
}

LayerColorPtr LayerColor::create(Color4B color, float width, float height) {
    auto layer = std::make_shared<LayerColor>();
    layer->setColor(color.rgb());
    layer->setOpacity(color.a);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor() = default;

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) {
    const Size s = contentSize();
    // Skips the renderer when the quad would cover nothing or be fully transparent.
    if (s.width <= 0 || s.height <= 0 || context.opacity == 0) return;
    TexturedQuad quad;
    quad.corners = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                    world.apply({0, s.height})};
    quad.color = Color4B(context.color, context.opacity);
    quad.blend = blend_;
    renderer.drawQuad(quad);
}

}  // namespace engine
