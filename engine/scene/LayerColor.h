// A layer filled with one colour (dimmed backgrounds behind dialogs, flat panels).
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace lark {

class LayerColor : public Layer {
  public:
    static LayerColor* create();
    /// A layer of the window's size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    LayerColor() = default;

  private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace lark
