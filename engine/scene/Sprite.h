// A textured quad: a picture file, a sprite frame of an atlas, or a texture. A sprite whose
// picture is missing is an empty node and the game goes on.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class SpriteFrame;
class Texture2D;
class ProgramState;

class Sprite : public Node {
  public:
    /// An empty sprite (no texture).
    static Sprite* create();
    /// Never null: a missing picture or frame gives an empty sprite and is reported.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    /// `rect` in texture pixels, origin at the top left.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    void setSpriteFrame(SpriteFrame* frame);
    /// Looks the frame up in the sprite-frame cache; a missing name is reported and ignored.
    void setSpriteFrame(const std::string& frameName);
    /// The frame shown (null for an empty sprite).
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_ == frame; }
    /// Shows the whole texture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const;
    /// Shows a region of the current texture.
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// A custom shader program state for this sprite (null = the default program). Not owned.
    void setProgramState(ProgramState* state) { programState_ = state; }
    ProgramState* getProgramState() const { return programState_; }

    /// The four corners in node space with their texture coordinates and colour.
    Quad getQuad() const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~Sprite() override;

  protected:
    Sprite();

  private:
    SpriteFrame* frame_ = nullptr;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    ProgramState* programState_ = nullptr;
};

}  // namespace lark
