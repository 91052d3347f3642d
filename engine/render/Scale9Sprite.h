// A nine-slice picture: the four corners keep their size, the edges stretch along one axis
// and the centre along both, so a panel of any size keeps crisp rounded corners.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class SpriteFrame;

class Scale9Sprite : public Node {
  public:
    /// `capInsets` is the stretchable centre in picture pixels from the upper left corner;
    /// an empty rectangle takes the middle third. Never null: a missing picture draws nothing.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    void setSpriteFrame(SpriteFrame* frame);
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    /// The size the picture is stretched to (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    /// The picture's own size (the content size is what it is stretched to).
    Size getOriginalSize() const;
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~Scale9Sprite() override;

  protected:
    Scale9Sprite();

  private:
    SpriteFrame* frame_ = nullptr;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace lark
