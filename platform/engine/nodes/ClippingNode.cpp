/*
 * Draws a node's subtree clipped either to its content rectangle or to a stencil. The stencil is
 * not a child, so enter, exit and visit are passed on to it here.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNodePtr ClippingNode::create() {
    return std::make_shared<ClippingNode>();
}

ClippingNodePtr ClippingNode::create(NodePtr stencil) {
    auto node = create();
    node->setStencil(std::move(stencil));
    return node;
}

void ClippingNode::setStencil(NodePtr stencil) {
    // The old stencil exits before the new one enters, and just while this node is running;
    // otherwise onEnter starts it later.
    if (stencil_ && isRunning()) stencil_->onExit();
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentWorld,
                         const DrawContext& inherited) {
    if (!isVisible()) return;
    if (clipsToRect_) {
        // Used for the clip alone: Node::visit is given parentWorld, not this product.
        const AffineTransform world = parentWorld * nodeToParentTransform();
        renderer.pushClipRect(world.applyRect(Rect(Vec2{}, contentSize())));
        Node::visit(renderer, parentWorld, inherited);
        renderer.popClipRect();
        return;
    }
    // If the renderer cannot begin a stencil, the children are drawn unclipped.
    if (!stencil_ || !renderer.beginStencil(alphaThreshold_, inverted_)) {
        Node::visit(renderer, parentWorld, inherited);
        return;
    }
    // A fresh context keeps inherited opacity and colour from altering the shape.
    stencil_->visit(renderer, parentWorld * nodeToParentTransform(), DrawContext{});
    renderer.beginStencilContent();
    Node::visit(renderer, parentWorld, inherited);
    renderer.endStencil();
}

}  // namespace engine
