/*
 * Draws a node's children through a mask made by a separate stencil node. The stencil is not in
 * the child list, so enter, exit and cleanup are passed on to it by hand. Drawing runs in a fixed
 * order: stencil pass, clipped content, end of clip.
 */
#include "engine/render/ClippingNode.h"

namespace lark {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->autorelease();
    node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        stencil_->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ && isRunning()) {
        stencil_->onExit();
    }
    // The old stencil has to exit before this swap, while the pointer still leads to it.
    safeAssign(stencil_, stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    // Without a stencil nothing would show; draw the children unclipped instead.
    if (!stencil_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The stencil needs the combined transform here, while Node::visit below starts from the
    // parent's.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer.beginClipStencil(alphaThreshold_);
    stencil_->visit(renderer, transform);
    renderer.beginClippedContent(inverted_);
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

}  // namespace lark
