#pragma once
// A solid rectangle of the node's colour and opacity over its content size (the design size by default).
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class LayerColor;
using LayerColorPtr = std::shared_ptr<LayerColor>;

class LayerColor : public Node {
public:
    static LayerColorPtr create(Color4B color);
    static LayerColorPtr create(Color4B color, float width, float height);
    LayerColor();

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& world, const DrawContext& context) override;

private:
    BlendFunc blend_;
};

}  // namespace engine
