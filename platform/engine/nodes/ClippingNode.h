#pragma once
// Shows its children only inside a shape: its own content rectangle, or a stencil subtree whose alpha
// passes a threshold (round avatars), optionally inverted. The stencil is drawn with the clipping node's
// full world transform, so the shape stays right under mirrored or rotated parents.
#include <memory>

#include "engine/core/Node.h"

namespace engine {

class ClippingNode;
using ClippingNodePtr = std::shared_ptr<ClippingNode>;

class ClippingNode : public Node {
public:
    static ClippingNodePtr create();
    static ClippingNodePtr create(NodePtr stencil);

    void setStencil(NodePtr stencil);
    const NodePtr& stencil() const { return stencil_; }
    // Content shows where the stencil's alpha is above this (0..1); 1 counts every stencil pixel drawn.
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    // Clips to the content rectangle (its bounding box when rotated) instead of a stencil.
    bool clipsToRect() const { return clipsToRect_; }
    void setClipsToRect(bool on) { clipsToRect_ = on; }

    void visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawContext& inherited) override;
    void onEnter() override;
    void onExit() override;

private:
    NodePtr stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
    bool clipsToRect_ = false;
};

}  // namespace engine
