// Shows its children only where its stencil node draws (or, inverted, only where it does
// not). Clipping nodes nest: an inner one clips within the outer one's area.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    /// The stencil is drawn in this node's space; it is not a child (it never shows).
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    /// Only stencil pixels whose alpha is above the threshold count; 1 counts all geometry.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    ~ClippingNode() override;

  protected:
    ClippingNode() = default;

  private:
    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace lark
